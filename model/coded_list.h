#pragma once

namespace tavrin {

// The coded lists of the main window. An entry is known only by its position; the entries and
// codes are in tables/value_tables.h. Here so that the table of fields can name a field's list.
enum class CodedList {
    Attacks,     // cboAttacks, fixed; code = position
    Alignment,   // cboAlignment, editable
    Fallen,      // cboRep, fixed; no code of its own
    Specialty,   // cboSpecialty, fixed; 16-bit code
    RacialEnemy, // cboRacialEnemy, editable
    Gender,      // cboSex, editable
    EnemyAlly,   // cboEA, editable
    Class,       // cboClass, editable
    Race,        // cboRace, editable
    Proficiency, // cboWeaponProficiencies(0..7), editable; code = the number shown
};

} // namespace tavrin
