#pragma once

#include <QDBusConnection>
#include <QString>
#include <filesystem>
#include <set>

#include "platform/ProgramStarter.hpp"

namespace waypointer::linux_platform {

// The main program and the launcher lie side by side in one folder. Each owns a name on the
// session bus while it runs, which is how the other finds it running and tells its messages
// from anyone else's.
class LinuxProgramStarter : public ProgramStarter {
public:
    static constexpr const char* mainProgramFile = "waypointer";
    static constexpr const char* launcherFile = "waypointer-launcher";
    static constexpr const char* launcherServiceName = "com.quillbyte.WaypointerLauncher";

    // `folder` holds both programs. A starter in the main program starts new instances of
    // it marked as replacing this process.
    LinuxProgramStarter(QDBusConnection bus, std::filesystem::path folder, bool startsReplacements);

    bool isRunning(Program program) const override;
    std::optional<std::string> start(Program program,
                                     const std::vector<std::string>& arguments) override;

    // Whether the bus connection belongs to a launcher process this starter started.
    bool isLauncherStartedHere(const QString& sender) const;
    // Whether the bus connection is the running main program's.
    bool isMainProgram(const QString& sender) const;

private:
    QDBusConnection bus_;
    std::filesystem::path folder_;
    bool startsReplacements_;
    std::set<qint64> launcherProcesses_;
};

}  // namespace waypointer::linux_platform
