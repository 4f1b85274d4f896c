#pragma once

// What the undo tests do as a player, whether the form stands alone (EditorTest) or in the
// main window (WindowTest): a thief's file put in the game, its gold typed, another class chosen.

#include "tests/editor/editor_fixture.h"

#include <QApplication>

#include <filesystem>

namespace tavrin::testing {

template <class Fixture> class EditHistorySteps : public Fixture {
protected:
    // A thief, so that another class zeroes the thieving skills too; Strength not 18, whose box
    // sends the focus on to the exceptional strength when it is left.
    void putThief() {
        CreatureBlock block = sampleCreature();
        block.u8(offsetOf("ClassCode"), 4); // Thief
        block.u8(offsetOf("Strength"), 17);
        hero_ = this->putCharacterFile("hero.cre", creatureFile(block));
    }
    void typeGold(const QString& text) {
        this->giveWindowBack();
        this->typeInto(this->box(QStringLiteral("txtAttributes_13")), text,
                       this->box(QStringLiteral("txtAttributes_12")));
        QApplication::processEvents();
    }
    void chooseClass(const char* name) {
        this->showSection(QStringLiteral("More Attributes"));
        this->choose(this->list(QStringLiteral("cboClass")), QString::fromLatin1(name));
        this->giveWindowBack();
    }
    QString gold() const { return this->box(QStringLiteral("txtAttributes_13"))->text(); }

    std::filesystem::path hero_;
};

} // namespace tavrin::testing
