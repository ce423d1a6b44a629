/*
 * Provides a host whose batch services answer at once from prepared data, so that the time
 * measured on it is mostly that of the caller. The constructor makes one agent and one declaration
 * for each enterprise and then replaces five of the test host's services. The batch, the settings
 * and the declaration context share one IdleCounts by reference: processing writes an enterprise's
 * step there, and checking reads it. Only checks, processing, written settings and fetches of the
 * declaration list are counted, so a baseline has to match the sum of these.
 */
#pragma once

#include "host/interfaces/f_PLCLQYYWIntf.h"
#include "refhost/services/CommonServices.h"
#include "refhost/services/DeclarationServices.h"
#include "refhost/services/Managers.h"
#include "tests/support/TestHost.h"

#include <random>

/// What the idle services count and keep. It is made before the host and goes after it, since the screens that the
/// host frees at its end still call those services.
struct IdleCounts {
    // Ids start at 1, so slot 0 stays unused and 3 enterprises need 4 entries.
    explicit IdleCounts(int enterprises) : steps(enterprises + 1, QYMODE_BB) {}

    long calls = 0;
    /// The step that each enterprise is on, by its id.
    std::vector<int> steps;
};

/// A host whose batch services do no work: an enterprise that is processed just moves on to the next step.
/// It counts the calls, so that a baseline can show that it makes as many as the module.
class IdleHost : public IdleCounts, public TestHost
{
public:
    explicit IdleHost(int enterprises) : IdleCounts(enterprises), TestHost(0)
    {
        const QString month = books.WorkingMonth();
        std::vector<refhost::AgentRecord> agents;
        std::vector<refhost::DeclarationRecord> declarations;
        // The fixed seed gives every host the same names, so that repeated rounds sort the same
        // data.
        std::minstd_rand random(1);
        for (int id = 1; id <= enterprises; ++id) {
            QString name = "示例";
            // Adds four characters from U+4E00 to U+9C1F, all of them Chinese ideographs. With the
            // fixed parts each name is ten characters long.
            for (int length = 0; length < 4; ++length)
                name += QChar(0x4E00 + int(random() % 20000));
            agents.push_back({id, QString::number(id), name + "有限公司"});
            // IndexOfKjywr finds a declaration by this id, so every agent needs one here.
            declarations.push_back({.key = {id, month}});
        }
        services->Set<IKjywrInfoManager>(Make<Agents>(agents));
        services->Set<IPLCLDQYYWK>(Make<Batch>(*this));
        services->Set<IUserConfig>(Make<Config>(*this, database));
        services->Set<IDLBManager>(Make<Agency>(*this, month));
        services->Set<ISBInfo>(Make<Context>(*this, books, declarations));
    }

private:
    struct Agents : TInterfacedObject<IKjywrInfoManager> {
        explicit Agents(const std::vector<refhost::AgentRecord>& agents) : list(Make<refhost::AgentList>(agents)) {}
        Ref<IKjywrInfos> GetKjywrList() override { return list; }
        Ref<IKjywrInfos> list;
    };

    // What the results of all steps have in common. The message is made once with the object, so
    // asking for it allocates nothing; the declaration is null, and callers have to cope with
    // that.
    template <class Interface>
    struct Outcome : TInterfacedObject<Interface> {
        Ref<IErrorInfo> GetErrorInfo() override { return message; }
        Ref<IDeclareInfo> GetDeclareInfo() override { return nullptr; }
        Ref<IErrorInfo> message = Make<refhost::ErrorInfo>("完成");
    };
    struct Figures : Outcome<IPLCLStepResult> {
        Money GetSRE() override { return {}; }
        Money GetSJYNSE() override { return {}; }
        int GetNSRRC() override { return 0; }
        QString GetSourceSDYF() override { return {}; }
    };
    struct Success : Outcome<IPLCLDQYYWLJ> {
        int GetResultCode() override { return PLCLRESULT_SUCCESS; }
        void SetProgress(const Ref<IProgressView>&) override {}
    };

    struct Batch : TInterfacedObject<IPLCLDQYYWK> {
        explicit Batch(IdleCounts& owner) : host(owner) {}
        void SetProgress(const Ref<IProgressView>&) override {}
        void BeginLoad() override {}
        // Gives 0 when the enterprise is on the step asked for and 1 otherwise. On a new host the
        // check for QYMODE_BB gives 0 for every enterprise, and after it is processed in that mode
        // the same check gives 1.
        int CheckKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode) override
        {
            ++host.calls;
            return host.steps[agent->GetKjywrId()] != mode;
        }
        int ProcessKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode, int) override
        {
            ++host.calls;
            // Sets the step from the mode and not from the step before, so processing twice in one
            // mode leaves the enterprise where it was. The id has to be within 1 and the number of
            // enterprises, as the vector is not checked.
            host.steps[agent->GetKjywrId()] = mode + 1;
            return 0;
        }
        Ref<IPLCLStepResult> GetFKResult() override { return figures; }
        Ref<IPLCLStepResult> GetBGSCResult() override { return figures; }
        Ref<IPLCLStepResult> GetSBResult() override { return figures; }
        Ref<IPLCLStepResult> GetBBResult() override { return figures; }
        Ref<IPLCLDQYYWLJ> GetLastResult() override { return success; }

        IdleCounts& host;
        // One result object serves all enterprises, so handing it out costs no more than a
        // reference.
        Ref<IPLCLStepResult> figures = Make<Figures>();
        Ref<IPLCLDQYYWLJ> success = Make<Success>();
    };

    struct Config : refhost::UserConfig {
        Config(IdleCounts& owner, refhost::Database& database) : UserConfig(database), host(owner) {}
        // Gives the fallback even for a key that was written, since WriteValue keeps nothing.
        // Reads are not counted.
        QString ReadValue(const QString&, const QString&, const QString& fallback) override { return fallback; }
        // Only counted; the value does not reach the database.
        void WriteValue(const QString&, const QString&, const QString&) override { ++host.calls; }
        IdleCounts& host;
    };

    struct Agency : refhost::AgencyManager {
        Agency(refhost::Host& owner, QString workingMonth) : AgencyManager(owner), month(std::move(workingMonth)) {}
        // Returns the month fixed at construction, the same one that the declarations carry.
        QString GetSDYF() override { return month; }
        QString month;
    };

    struct Context : refhost::DeclarationContext {
        Context(IdleCounts& owner, refhost::Books& books, const std::vector<refhost::DeclarationRecord>& declarations)
            : DeclarationContext(books), host(owner), list(Make<refhost::DeclarationList>(declarations))
        {
        }
        // Gives the same list whatever the arguments, so a fetch costs no search and changes made
        // to its declarations are seen by later fetches.
        Ref<IDeclareInfos> GetSBListOfSDYF(const QString&, int) override
        {
            ++host.calls;
            return list;
        }
        IdleCounts& host;
        Ref<IDeclareInfos> list;
    };
};
