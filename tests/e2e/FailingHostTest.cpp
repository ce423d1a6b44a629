/*
 * Runs whole user flows on a host that misbehaves at one moment, and repeats each flow until every
 * such moment has had its turn. Each test supplies only the disturbance: a service request that
 * throws, a screen closed during a wait or a button pressed again. DisturbEverywhere counts the
 * chances and decides when the disturbance is due, and CheckAftermath then looks for leftovers,
 * false success texts and work done twice. The flows themselves come from MainFlows and
 * FlowsThatWait.
 */
#include "host/f_BusinessIntf.h"
#include "tests/e2e/Flows.h"

#include <QApplication>

namespace {

class FailingHost : public testing::TestWithParam<Flow>
{
protected:
    /// Runs the flow again and again on a new host, disturbing it at its first chance, then at its second, and so on,
    /// until it gets through undisturbed. `arm` makes the host call its argument at every chance.
    void DisturbEverywhere(const std::function<void(Stage&, const std::function<bool()>& isDue)>& arm)
    {
        const Flow& flow = GetParam();
        // With three chances in a flow, targets 1 to 3 each disturb one of them, and target 4 sees
        // only three chances and ends the loop. The first failed check ends it too.
        for (int target = 1; !HasFailure(); ++target) {
            SCOPED_TRACE(target);
            Stage stage;
            flow.prepare(stage);
            ASSERT_EQ(flow.timesDone(stage), 0);

            int chances = 0;
            // True exactly once in a run, at the chance whose number is the target.
            arm(stage, [&] { return ++chances == target; });
            flow.act(stage);
            stage.host.Settle();
            // Both hooks go before the checks, since the checks and the second try would otherwise
            // count as chances and be disturbed themselves.
            stage.host.services->OnRequest = nullptr;
            stage.host.whileWaiting = nullptr;

            if (chances < target) {
                EXPECT_EQ(flow.timesDone(stage), 1);
                EXPECT_TRUE(!flow.successText || stage.Shown().contains(flow.successText)) << qPrintable(stage.Shown());
                EXPECT_EQ(stage.host.exceptions, QStringList());
                // A flow that never reached the hook would otherwise pass at target 1 without any
                // test of the disturbance.
                EXPECT_GT(chances, 0);
                return;
            }
            CheckAftermath(stage);
        }
    }

private:
    static void CheckAftermath(Stage& stage)
    {
        const Flow& flow = GetParam();
        EXPECT_EQ(stage.host.openProgressWindows, 0);
        EXPECT_FALSE(stage.host.waitWindowOpen);
        EXPECT_FALSE(QGuiApplication::overrideCursor());
        EXPECT_FALSE(QApplication::activeModalWidget());

        const int done = flow.timesDone(stage);
        // The disturbance may strike before or after the work is done, so 0 and 1 are both right,
        // but never 2.
        EXPECT_LE(done, 1);
        if (done == 0 && flow.successText) {
            EXPECT_FALSE(stage.Shown().contains(flow.successText)) << qPrintable(stage.Shown());
        }
        // If nothing was done and the screen is still there, the user must be able to try again
        // with success.
        if (done == 0 && stage.IsOpen()) {
            flow.act(stage);
            stage.host.Settle();
            EXPECT_EQ(flow.timesDone(stage), 1) << "the screen no longer works";
        }
        for (TForm* form : Application->Forms())
            stage.host.Close(form);
    }
};

TEST_P(FailingHost, RequestThrows)
{
    DisturbEverywhere([](Stage& stage, const std::function<bool()>& isDue) {
        // isDue is copied because the function object passed to arm is gone once arm returns. The
        // copy still counts in the same chances variable, which lives until the end of the round.
        stage.host.services->OnRequest = [&stage, isDue] {
            // Without their caches the getters ask every time. The hub's own parts are asked for anyway.
            IInterface* hub = GetGlobalAccess.Cell;
            stage.host.services->DropRegistrations();
            GetGlobalAccess.Cell = hub;
            if (isDue())
                throw Exception("服务不可用");
        };
    });
}

using WaitingHost = FailingHost;

TEST_P(WaitingHost, ScreenIsClosed)
{
    DisturbEverywhere([](Stage& stage, const std::function<bool()>& isDue) {
        stage.host.whileWaiting = [isDue] {
            if (isDue())
                SendWindowMessage(Application->Forms().first()->Handle(), WM_HOST_CLOSEFORM);
        };
    });
}

TEST_P(WaitingHost, ButtonIsPressedAgain)
{
    DisturbEverywhere([](Stage& stage, const std::function<bool()>& isDue) {
        stage.host.whileWaiting = [&stage, isDue] {
            if (!isDue())
                return;
            // Everything the user could notice. Pressing again during a wait must add no message,
            // question or progress text.
            const auto shown = [&] {
                return std::tuple(stage.Shown(), stage.host.questions, stage.host.progressTexts);
            };
            const auto before = shown();
            GetParam().pressAgain(stage);
            EXPECT_EQ(shown(), before);
        };
    });
}

INSTANTIATE_TEST_SUITE_P(Flows, FailingHost, testing::ValuesIn(MainFlows()), testing::PrintToStringParamName());
// WaitingHost is only another name for the same fixture, but it gives its tests a suite of their
// own, which can run with fewer flows.
INSTANTIATE_TEST_SUITE_P(Flows, WaitingHost, testing::ValuesIn(FlowsThatWait()), testing::PrintToStringParamName());

} // namespace
