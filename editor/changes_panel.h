#pragma once

#include "tables/field_changes.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QTreeWidget;

namespace tavrin {

// The "Changes" section: every value that differs from the file as last opened or saved, its
// name as the panels show it, the value then and now, and a button that takes that one back.
class ChangesPanel final : public QWidget {
    Q_OBJECT
public:
    using TakeBack = std::function<void(const FieldChange&)>;
    ChangesPanel(TakeBack takeBack, QWidget* parent);

    void showChanges(std::vector<FieldChange> changes);

    QTreeWidget* lstChanges = nullptr;
    QLabel* lblNoChanges = nullptr;

private:
    TakeBack takeBack_;
    std::vector<FieldChange> changes_;
};

} // namespace tavrin
