// The made-up player names, in their fixed order.
#include "data/PlayerNames.h"

namespace MYGAMESAPCE {

// Hands out one constant table by reference, so a call copies nothing and the result stays valid
// for the whole run. The entries are views of string literals, which live just as long, so a
// single view may be kept too. Valid indices are 0 to kPlayerNameCount - 1.
const std::array<std::string_view, kPlayerNameCount>& getPlayerNames() {
    // The 25 rows of 8 fill the 200 places exactly. A surplus name does not compile, but a missing
    // one does and leaves an empty view at the end, so the constant in the header has to change
    // together with the list. Reordering changes which name a given index yields.
    static constexpr std::array<std::string_view, kPlayerNameCount> names = {
        "Ouwiw",   "Sehi",     "Sig",     "Heechou", "Oufug",    "Azej",   "Ekepa",    "Nuz",
        "Chegee",  "Kusee",    "Houf",    "Fito",    "Mog",      "Urife",  "Pel",      "Icekee",
        "Vuze",    "Ivaj",     "Edusto",  "Douki",   "Gere",     "Wic",    "Amur",     "Sup",
        "Wofu",    "Ezew",     "Guko",    "Huc",     "Ruho",     "Oukem",  "Ohevo",    "Epeer",
        "Inor",    "Ileew",    "Gor",     "Vahu",    "Ruhi",     "Ecimu",  "Mel",      "Weechu",
        "Oumaze",  "Tos",      "Stife",   "Kuj",     "Nedou",    "Uguce",  "Dorou",    "Fouwee",
        "Neej",    "Itoudee",  "Soka",    "Afidee",  "Amaj",     "Cad",    "Ikacho",   "Zebo",
        "Ukidi",   "Osehee",   "Etaje",   "Wouk",    "Nout",     "Gic",    "Houcee",   "Astowa",
        "Feej",    "Ceb",      "Ogaha",   "Von",     "Etaf",     "Cil",    "Oudire",   "Udeg",
        "Cukee",   "Sovi",     "Chabee",  "Astihi",  "Icobo",    "Bouve",  "Ejiwa",    "Wup",
        "Chistou", "Jouhou",   "Stukee",  "Inouj",   "Opob",     "Liz",    "Azab",     "Couchee",
        "Ovucha",  "Omast",    "Imib",    "Ipist",   "Luwe",     "Ivigi",  "Rich",     "Omucou",
        "Oujeet",  "Arouj",    "Tipou",   "Roufe",   "Ocheesou", "Ogudou", "Fest",     "Outomo",
        "Vicu",    "Houte",    "Imowee",  "Behu",    "Ajoj",     "Ifouzu", "Miz",      "Istich",
        "Keew",    "Reep",     "Elus",    "Chag",    "Joudo",    "Ijeema", "Ekeek",    "Geew",
        "Ukuc",    "Fevu",     "Wape",    "Cip",     "Ipoun",    "Ehij",   "Ousteeca", "Noum",
        "Kif",     "Enoud",    "Oupago",  "Owapu",   "Ebutee",   "Mowe",   "Enur",     "Ikomee",
        "Ewoc",    "Outustou", "Uwustee", "Oreesti", "Ajosee",   "Reenou", "Sog",      "Ukop",
        "Cele",    "Louc",     "Roj",     "Uchizo",  "Cojee",    "Bup",    "Oudees",   "Bucha",
        "Peej",    "Steejee",  "Icefou",  "Aduk",    "Awubu",    "Hufou",  "Alaree",   "Oroum",
        "Stoumo",  "Jesa",     "Ouvas",   "Teeb",    "Chouta",   "Koh",    "Hufu",     "Icuve",
        "Chadou",  "Outoul",   "Peba",    "Oufeeze", "Teel",     "Fouj",   "Jus",      "Doup",
        "Touwu",   "Ouposu",   "Ofum",    "Uvosou",  "Echuchi",  "Par",    "Homee",    "Echas",
        "Ruh",     "Gozo",     "Stog",    "Zoumo",   "Nag",      "Ougibe", "Suw",      "Noba",
        "Ouzeeba", "Ijouv",    "Zimou",   "Abaci",   "Gadu",     "Uwast",  "Ekeh",     "Ofehe",
    };
    // A reference may leave the function only because the array is static; an ordinary local would
    // be gone before the caller read it.
    return names;
}

}  // namespace MYGAMESAPCE
