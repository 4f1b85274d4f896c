#pragma once

#include "model/character_record.h"
#include "model/game_files.h"

#include <QWidget>

#include <filesystem>

class QLabel;
class QListWidget;

namespace tavrin {

// The "Custom Portraits" section: two lists of the portrait folder's bitmaps, their previews
// and the chosen names, which reach the record only when it is taken back.
class PortraitsPanel : public QWidget {
    Q_OBJECT
public:
    explicit PortraitsPanel(QWidget* parent);

    QListWidget* filPortraitS = nullptr; // files ending in "S.bmp", any case
    QListWidget* filPortraitL = nullptr; // files ending in "L.bmp", any case
    QLabel* imgPortraitS = nullptr;      // the picture at its own size
    QLabel* imgPortraitL = nullptr;      // the picture stretched to the frame
    QLabel* lblPortraitS = nullptr;      // the chosen small portrait's file name
    QLabel* lblPortraitL = nullptr;

    // Lists the folder's portrait files in both lists; false, with the lists as they were, when
    // the folder cannot be read.
    bool pointListsAt(const std::filesystem::path& folder);

    // The portrait step of showing a record: the name labels (after a fresh read the stored
    // names cut at their first zero and followed by ".bmp", in the record too), the previews
    // from the first of the file kind's portrait folders that holds each picture, then both
    // lists pointed at the first of those folders that exists. A failure shows the placeholder
    // pictures and leaves the lists where they were.
    void showPortraits(CharacterRecord& record, bool FreshRead, const GameFiles& files,
                       bool currentFileIsChr);
    // The same for the classic game in its folder: Portraits for a character file, Override
    // otherwise.
    void showPortraits(CharacterRecord& record, bool FreshRead,
                       const std::filesystem::path& GameDirectory, bool currentFileIsChr) {
        showPortraits(record, FreshRead, classicGameFiles(GameDirectory), currentFileIsChr);
    }

    // The chosen names back into the record; the stored names lose their ".bmp".
    void capturePortraits(CharacterRecord& record) const;
    // The chosen file names, whole, as the captions show them or elide them.
    const QString& chosenSmall() const { return chosenSmall_; }
    const QString& chosenLarge() const { return chosenLarge_; }

private:
    // A click on a file: its picture in the preview (a placeholder when it is none), its name
    // as the choice.
    void choose(QLabel& preview, QLabel& name, int placeholder, const QString& fileName);
    void showChoice(QLabel& name, const QString& fileName);

    std::filesystem::path folder_; // the folder both lists show
    QString chosenSmall_;
    QString chosenLarge_;
};

} // namespace tavrin
