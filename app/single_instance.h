#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace tavrin {

// One running program per settings folder. The first start holds a lock in that folder and
// listens for later starts; a later start tells the first one to come to the front and ends.
// On Linux and other Unix systems a plain lock and a local socket of the system's own serve it
// (single_instance_unix.cpp), elsewhere Qt Network's local server.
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
    struct State;
    // These three are the system's own (single_instance_unix.cpp) or Qt Network's.
    bool holdLock();
    void listen();
    bool tellFirst(int waitMs);

    std::unique_ptr<State> state_;
};

// The name the first start listens under: short and without separators, one per folder.
QString singleInstanceServerName(const QString& folder);

} // namespace tavrin
