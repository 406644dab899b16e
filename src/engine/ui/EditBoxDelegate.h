// What an edit box tells its owner while the player types.
#pragma once

#include <string>

namespace zen {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    // The return key was pressed; editing has ended just before.
    virtual void editBoxReturn(EditBox* box) = 0;
};

}  // namespace zen
