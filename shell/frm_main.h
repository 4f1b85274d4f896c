#pragma once

#include "editor/document.h"
#include "editor/record_form.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;

namespace tavrin {

class DragBand;
class ImageButton;
class ProgramSounds;
class Ui;

// The program's one editing window: borderless, without a task-bar button. It keeps the
// chrome and wires each button to one command; the form edits, the document holds the file.
class FrmMain final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 6285;
    static constexpr int kHeightTwips = 7535;

    FrmMain(Ui& ui, ProgramSounds& sounds, QWidget* parent = nullptr);
    ~FrmMain() override;

    RecordForm& form() { return *form_; }
    Document& document() { return *document_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void layOutChrome();
    void wireChrome();
    void wireShortcutKeys();
    void showEmptyState();

    // The commands, one per button or menu entry.
    void openFile();
    void saveFile();
    void exportToRvh();
    void resetRecord();
    void exitProgram();
    void saveButtonReleased(Qt::MouseButton button);

    // After a file was opened or saved: its name in the title, save and reset available.
    void showOpenFile();

    Ui& ui_;
    ProgramSounds& sounds_;
    QPixmap background_;
    // Built once the window has its size and look, which the form's lists measure by.
    std::unique_ptr<RecordForm> form_;
    std::unique_ptr<Document> document_;

    DragBand* lblTop = nullptr;
    QLabel* lblCurrent = nullptr;
    ImageButton* imgOpenBut = nullptr;
    ImageButton* imgSaveBut = nullptr;
    ImageButton* imgHelpBut = nullptr;
    ImageButton* imgAboutBut = nullptr;
    ImageButton* imgResetBut = nullptr;
    ImageButton* imgBackupBut = nullptr;
    ImageButton* imgRestoreBut = nullptr;
    ImageButton* imgExitBut = nullptr;
    ImageButton* imgMinBut = nullptr;
    QLabel* imgSaveDis = nullptr;
    QLabel* imgResetDis = nullptr;
    QMenu* mnuDropDown = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuExportRVH = nullptr;
};

} // namespace tavrin
