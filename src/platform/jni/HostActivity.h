// Where the host activity lives on the Java side: its class path and its native method names.
#pragma once

namespace Orvane {

// The host's package decides both; they must change together.
inline constexpr const char* kHostActivityClass = "org/zintra/game/ZintraActivity";

}  // namespace Orvane

// The exported name of a native method `name` of kHostActivityClass.
#define ZINTRA_HOST_ENTRY(name) Java_org_zintra_game_ZintraActivity_##name
