#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace tavrin {

// One running program per settings folder. The first start holds a lock in that folder and
// listens for later starts; a later start tells the first one to come to the front and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // `folder` is where quendar.cfg lives (or any folder of the user's own).
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True for the first start, which then listens; false when another program holds the
    // folder, which has then been asked to come to the front (`reached` says whether it
    // answered within `waitMs`).
    bool claim(int waitMs = 5000, bool* reached = nullptr);

signals:
    // A later start asked this one to come to the front.
    void broughtForward();

private:
    void listen();
    bool tellFirst(int waitMs);

    QString serverName_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace tavrin
