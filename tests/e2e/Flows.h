#pragma once

#include "tests/batch/WatchedBatchService.h"

#include <QPointer>

/// A test host with one screen open, on which a flow is tried.
struct Stage {
    TestHost host;
    Ref<WatchedBatchService> batchService = WatchedBatchService::Install(host);
    QPointer<QWidget> screen;

    TForm* Form() const { return static_cast<TForm*>(screen.data()); }
    bool IsOpen() const { return screen && !Form()->IsClosed(); }
    void Open(const refhost::ScreenEntry& entry);
    /// Everything that the user was told.
    QString Shown() const;
};

/// One thing that a user does, from the press of a button to its result.
struct Flow {
    const char* name;
    /// Opens the screen and makes the choices.
    std::function<void(Stage&)> prepare;
    /// Does it. Also serves to try again after a failure.
    std::function<void(Stage&)> act;
    /// How often the host has done the work, or been asked to; 1 is right.
    std::function<int(Stage&)> timesDone;
    /// A part of what the user is told on success, if anything.
    const char* successText = nullptr;
    /// What an impatient user does meanwhile. Empty for a flow that never waits on the host.
    std::function<void(Stage&)> pressAgain = act;
};

std::vector<Flow> MainFlows();
std::vector<Flow> FlowsThatWait();

inline void PrintTo(const Flow& flow, std::ostream* out)
{
    *out << flow.name;
}
