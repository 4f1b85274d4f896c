/*
 * Shows a character's small and large portraits as two file lists with previews, and writes the
 * chosen names back to the record. showPortraits takes the names from a record, finds the pictures
 * and points both lists at a folder. A click or key press in a list then goes through its reached
 * callback to choose, which loads the file from folder_ and passes the name to showChoice. The
 * names live in chosenSmall_ and chosenLarge_, and capturePortraits reads them from there, so
 * showPortraits or a choice has to come before it.
 */
#include "portraits_panel.h"

#include "model/path_lookup.h"
#include "model/shown_text.h"
#include "model/text_codec.h"
#include "platform/qt_text.h"
#include "widgets/elided_text.h"
#include "widgets/file_title.h"
#include "widgets/image_list.h"
#include "widgets/twips.h"

#include <QDir>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include <functional>
#include <system_error>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Indexes into ImageList1 for the pictures shown when a portrait is not available.
constexpr int kLargePlaceholder = 28;
constexpr int kSmallPlaceholder = 29;
constexpr std::size_t kPortraitNameBytes = 8; // each portrait name field of the file

// A picture in any format the loader knows, told by its content rather than by its name.
QPixmap loadPicture(const fs::path& file) {
    QImageReader reader(pathText(file));
    reader.setDecideFormatFromContent(true);
    // An unreadable file gives a null image and so a null pixmap; callers test isNull and put up a
    // placeholder.
    return QPixmap::fromImage(reader.read());
}

QLabel* makeLabel(const QString& text, const char* name, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    label->setPalette(palette);
    return label;
}

QLabel* makePreview(const char* name, QWidget* parent) {
    auto* preview = new QLabel(parent);
    preview->setObjectName(QString::fromLatin1(name));
    preview->setFrameStyle(QFrame::Box | QFrame::Plain);
    preview->setAlignment(Qt::AlignCenter);
    return preview;
}

// A list of portrait files. Moving through it with the keys previews the file reached, as a
// click does.
class PortraitList final : public QListWidget {
public:
    PortraitList(const char* name, QWidget* parent) : QListWidget(parent) {
        setObjectName(QString::fromLatin1(name));
    }
    std::function<void(QListWidgetItem&)> reached;

    // A greyed file cannot be chosen.
    void clicked(QListWidgetItem& item) const {
        if (item.flags().testFlag(Qt::ItemIsEnabled))
            reached(item);
    }

protected:
    // The base class handles the key first, so currentItem() afterwards is the item reached.
    // Comparing it with the earlier one avoids loading the picture again for keys that do not move
    // the selection.
    void keyPressEvent(QKeyEvent* event) override {
        QListWidgetItem* before = currentItem();
        QListWidget::keyPressEvent(event);
        if (currentItem() != nullptr && currentItem() != before && reached)
            reached(*currentItem());
    }
};

// Why a file cannot be a portrait: the file stores its name without ".bmp" in 8 bytes of
// Windows-1252. Empty when it can.
QString whyNotAPortrait(const QString& fileName) {
    // The extension is removed before measuring, since it is not stored: "ABCDEFGS.bmp" counts as
    // 8 letters and fits.
    const std::string stored = withoutExtension(fileName).toStdString();
    if (!fitsWindows1252(stored))
        return QStringLiteral("This name holds a letter that a BG2 file cannot hold.");
    // The length is taken after conversion, because an accented letter is one byte in Windows-1252
    // but two in UTF-8. The check above comes first, so only names that can be converted are
    // measured.
    if (toWindows1252(stored).size() > kPortraitNameBytes)
        return QStringLiteral("This name is longer than the 8 letters a portrait name can hold "
                              "(without \".bmp\").");
    return {};
}

// A file that cannot be a portrait is listed greyed, with the reason as its tool tip, and
// cannot be chosen.
void fill(QListWidget& list, const QDir& folder, const QString& pattern) {
    // Clearing deletes the old items, so no pointer to an item may be kept across a refill.
    list.clear();
    for (const QString& name :
         folder.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Passing the list to the constructor appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(name, &list);
        const QString why = whyNotAPortrait(name);
        if (why.isEmpty()) {
            // The list cuts a name wider than itself; the tool tip shows it whole.
            if (list.fontMetrics().horizontalAdvance(name) > list.viewport()->width() - 8)
                item->setToolTip(name);
            continue;
        }
        // Both flags go: without ItemIsEnabled the entry is greyed and PortraitList::clicked
        // ignores it, and without ItemIsSelectable it cannot be highlighted.
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        item->setToolTip(why);
    }
}

} // namespace

PortraitsPanel::PortraitsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PortraitsPanel"));
    // The size of a section panel.
    setFixedSize(twipsToPixels(*this, 6015), twipsToPixels(*this, 3000));

    auto* lblPortrait1 = makeLabel(QStringLiteral("Small ----->"), "lblPortrait_1",
                                   Qt::AlignLeft | Qt::AlignVCenter, this);
    auto* lblPortrait0 = makeLabel(QStringLiteral("<---- Large"), "lblPortrait_0",
                                   Qt::AlignRight | Qt::AlignVCenter, this);
    auto* smallList = new PortraitList("filPortraitS", this);
    auto* largeList = new PortraitList("filPortraitL", this);
    filPortraitS = smallList;
    filPortraitL = largeList;
    imgPortraitS = makePreview("imgPortraitS", this);
    imgPortraitL = makePreview("imgPortraitL", this);
    // The large picture is stretched to fill its frame; the small one keeps its own size, centred.
    imgPortraitL->setScaledContents(true);
    lblPortraitS = makeLabel({}, "lblPortraitS", Qt::AlignCenter, this);
    lblPortraitL = makeLabel({}, "lblPortraitL", Qt::AlignCenter, this);

    // Left to right: small list, small preview, large preview, large list.
    lblPortrait1->setGeometry(twipsRect(*this, 120, 120, 1695, 255));
    filPortraitS->setGeometry(twipsRect(*this, 120, 400, 1695, 2055));
    lblPortraitS->setGeometry(twipsRect(*this, 120, 2520, 1695, 285));
    imgPortraitS->setGeometry(twipsRect(*this, 1935, 400, 630, 960));
    imgPortraitL->setGeometry(twipsRect(*this, 2685, 400, 1575, 2295));
    lblPortrait0->setGeometry(twipsRect(*this, 4380, 120, 1515, 255));
    filPortraitL->setGeometry(twipsRect(*this, 4380, 400, 1515, 2055));
    lblPortraitL->setGeometry(twipsRect(*this, 4380, 2520, 1515, 285));

    // The callbacks are set before the click signals are connected, because clicked() calls
    // reached without testing that it is set.
    smallList->reached = [this](QListWidgetItem& item) {
        choose(*imgPortraitS, *lblPortraitS, kSmallPlaceholder, item.text());
    };
    largeList->reached = [this](QListWidgetItem& item) {
        choose(*imgPortraitL, *lblPortraitL, kLargePlaceholder, item.text());
    };
    connect(filPortraitS, &QListWidget::itemClicked, this,
            [smallList](QListWidgetItem* item) { smallList->clicked(*item); });
    connect(filPortraitL, &QListWidget::itemClicked, this,
            [largeList](QListWidgetItem* item) { largeList->clicked(*item); });
}

// Fills both lists from one folder and remembers it for choose. The folder is checked first, so on
// false the lists and folder_ stay as they were, still matching each other.
bool PortraitsPanel::pointListsAt(const fs::path& folder) {
    std::error_code error;
    const QDir dir(pathText(folder));
    if (!fs::is_directory(folder, error) || !dir.isReadable())
        return false;
    fill(*filPortraitS, dir, QStringLiteral("*S.bmp"));
    fill(*filPortraitL, dir, QStringLiteral("*L.bmp"));
    folder_ = folder;
    return true;
}

void PortraitsPanel::showPortraits(CharacterRecord& record, bool FreshRead, const GameFiles& files,
                                   bool currentFileIsChr) {
    // A freshly read name is a fixed field padded with zeros: "ABCS" and four zero bytes become
    // "ABCS.bmp". This may happen only once per read; a second pass would give "ABCS.bmp.bmp".
    if (FreshRead) {
        record.SmallPortrait = std::string(cutAtZero(record.SmallPortrait)) + ".bmp";
        record.LargePortrait = std::string(cutAtZero(record.LargePortrait)) + ".bmp";
    }
    // The names are shown and remembered before any picture is looked up, so a missing file does
    // not lose the name and capturePortraits still returns it.
    showChoice(*lblPortraitS, toQString(record.SmallPortrait));
    showChoice(*lblPortraitL, toQString(record.LargePortrait));
    imgPortraitS->clear();
    imgPortraitL->clear();

    const std::vector<fs::path>& folders =
        files.portraitFolders(currentFileIsChr ? FileKind::Character : FileKind::Creature);
    const auto picture = [&folders](const std::string& name) {
        const std::optional<fs::path> file = findPortrait(folders, toPath(toQString(name)));
        return file ? loadPicture(*file) : QPixmap();
    };
    const QPixmap small = picture(record.SmallPortrait);
    // The large picture is not even looked up when the small one is missing, so testing large
    // alone below covers both.
    const QPixmap large = small.isNull() ? QPixmap() : picture(record.LargePortrait);
    // The previews change as a pair: both real pictures or both placeholders. The lists are
    // refilled only when both pictures were loaded, because pointListsAt is evaluated last.
    if (large.isNull() || !pointListsAt(firstExistingFolder(folders))) {
        imgPortraitL->setPixmap(ImageList1(kLargePlaceholder));
        imgPortraitS->setPixmap(ImageList1(kSmallPlaceholder));
        return;
    }
    imgPortraitS->setPixmap(small);
    imgPortraitL->setPixmap(large);
}

// Takes the names from the members rather than the labels, whose text may be shortened. "ABCS.bmp"
// goes whole into SmallPortrait and as "ABCS" into SmallPortraitRef.
void PortraitsPanel::capturePortraits(CharacterRecord& record) const {
    record.SmallPortrait = chosenSmall_.toStdString();
    record.LargePortrait = chosenLarge_.toStdString();
    record.SmallPortraitRef = withoutExtension(chosenSmall_).toStdString();
    record.LargePortraitRef = withoutExtension(chosenLarge_).toStdString();
}

// The file is looked for in folder_, the folder the lists were filled from. A picture that cannot
// be loaded shows the placeholder, yet its name still becomes the choice.
void PortraitsPanel::choose(QLabel& preview, QLabel& name, int placeholder,
                            const QString& fileName) {
    const QPixmap picture = loadPicture(folder_ / toPath(fileName));
    preview.setPixmap(picture.isNull() ? ImageList1(placeholder) : picture);
    showChoice(name, fileName);
}

// The label decides which name is stored: lblPortraitS sets the small one, any other label the
// large one. The full name is kept here, while the label gets the version cut to fit.
void PortraitsPanel::showChoice(QLabel& name, const QString& fileName) {
    (&name == lblPortraitS ? chosenSmall_ : chosenLarge_) = fileName;
    showElided(name, {}, fileName);
}

} // namespace tavrin
