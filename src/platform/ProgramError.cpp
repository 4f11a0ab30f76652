/*
 * Runs steps that may fail, turns whatever they throw into a ProgramError and lets a treatment
 * callback choose by number: 4 repeats, 5 passes over, and other answers end the run. Without an
 * open write transaction the choice applies to the failed step alone. With one open, TreatStep
 * undoes it and throws, and RunWriteAction starts the whole action again, passing over the steps
 * already answered with 5. The installed callbacks, the treatment counter and the action in course
 * are process-wide statics.
 */
#include "ProgramError.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <stdexcept>

ProgramError::ProgramError(long number, QString description, QString source, QString statement, long nativeError,
                           QString sqlState)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
      m_statement(std::move(statement)), m_native(nativeError), m_sqlState(std::move(sqlState))
{
    // The number is filled in first, so a "%1" inside the description stays as it is.
    m_what = QString("(%1) %2").arg(m_number).arg(m_description).toStdString();
}

StepRunner& StepRunner::step(Step s)
{
    m_steps.push_back(std::move(s));
    return *this;
}

bool StepRunner::run()
{
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        // Counted once, outside the retry loop: a repeated step keeps its number, on which the
        // skip list relies.
        if (SkipTreatedStep()) continue;
        for (;;) {
            try {
                m_steps[i]();
                break;
            } catch (const ProgramTerminated&) {
                throw;
            } catch (const WriteActionUndone&) {
                throw;
            } catch (...) {
                // Does not return when it has undone a transaction: its exception leaves run() and
                // the remaining steps are not tried.
                const int answer = TreatStep(ToProgramError(std::current_exception()), m_treat);
                if (answer == 4) continue;
                if (answer == 5) break;
                return false;
            }
        }
    }
    return true;
}

void RunIgnoringErrors(std::initializer_list<std::function<void()>> steps,
                       const std::function<void(const ProgramError&)>& log)
{
    for (const auto& s : steps) {
        try {
            s();
        } catch (const ProgramTerminated&) {
            throw;
        } catch (const WriteActionUndone&) {
            // The action's transaction is gone: nothing of it may go on.
            throw;
        } catch (...) {
            if (log) log(ToProgramError(std::current_exception()));
        }
    }
}

namespace {

WriteTransactionGuard& guardRef()
{
    static WriteTransactionGuard g;
    return g;
}

// The action in course (RunWriteAction): its steps counted in each run, and those to pass over.
struct WriteAction {
    // Starts from 0 in each run, while the skipped numbers last for the whole action.
    int steps = 0;
    std::vector<int> skipped;
};

WriteAction*& actionRef()
{
    static WriteAction* a = nullptr;
    return a;
}

} // namespace

void SetWriteTransactionGuard(WriteTransactionGuard guard)
{
    guardRef() = std::move(guard);
}

bool WriteTransactionOpen()
{
    const WriteTransactionGuard& g = guardRef();
    return g.open && g.open();
}

bool SkipTreatedStep()
{
    WriteAction* a = actionRef();
    if (!a) return false;
    // Numbers start at 1 and a skipped step takes one too, so later steps keep theirs from run to
    // run.
    const int n = ++a->steps;
    return std::find(a->skipped.begin(), a->skipped.end(), n) != a->skipped.end();
}

static int& ownTreatments()
{
    static int n = 0;
    return n;
}

OwnTransactionTreatment::OwnTransactionTreatment() { ++ownTreatments(); }
OwnTransactionTreatment::~OwnTransactionTreatment() { --ownTreatments(); }

int TreatStep(const ProgramError& error, const std::function<int(const ProgramError&)>& treat)
{
    const WriteTransactionGuard& g = guardRef();
    if (ownTreatments() > 0 || !g.open || !g.open()) return treat(error);
    // Undone before the treatment is called, so the transaction is not held open while an answer
    // is awaited.
    if (g.undo) g.undo();
    const int answer = treat(error);
    // The count is the number of the last step begun. If step 3 fails and the answer is 5, the
    // next run does 1 and 2 again, passes over 3 and goes on to 4.
    if (WriteAction* a = actionRef()) throw WriteActionUndone{answer, a->steps};
    throw StepAbandoned{};
}

namespace {
LostConnectionTreatment& lostRef()
{
    static LostConnectionTreatment t;
    return t;
}
} // namespace

void SetLostConnectionTreatment(LostConnectionTreatment treatment) { lostRef() = std::move(treatment); }

int TreatLostConnection(const ProgramError& error, int buttons, const QString& routine)
{
    const LostConnectionTreatment& t = lostRef();
    return t ? t(error, buttons, routine) : 0;
}

bool RunWriteAction(const std::function<void()>& action)
{
    // An action inside another is part of it: the outer one runs again.
    if (actionRef()) {
        action();
        return true;
    }
    WriteAction a;
    // Clears the pointer on every way out, other exceptions included, since it points to a local.
    struct Restore {
        ~Restore() { actionRef() = nullptr; }
    } restore;
    for (;;) {
        a.steps = 0;
        actionRef() = &a;
        try {
            // May run several times from its start, so its steps must come in the same order each
            // time for their numbers to match.
            action();
            return true;
        } catch (const WriteActionUndone& u) {
            actionRef() = nullptr;
            if (u.answer == 4) continue;
            if (u.answer == 5) {
                a.skipped.push_back(u.step);
                continue;
            }
            return false;
        }
    }
}

ProgramError ToProgramError(std::exception_ptr e, const QString& source)
{
    try {
        std::rethrow_exception(e);
    } catch (const ProgramError& pe) {
        ProgramError copy = pe;
        // A source already set is kept, as it is nearer to the failure.
        if (copy.source().isEmpty()) copy.setSource(source);
        return copy;
    } catch (const std::domain_error& de) {
        // Caught ahead of std::exception, its base, which would otherwise take it as a provider
        // failure.
        return ProgramError(ErrNumber::DivisionByZero, QString::fromUtf8(de.what()), source);
    } catch (const std::exception& se) {
        return ProgramError(ErrNumber::ProviderFailure, QString::fromUtf8(se.what()), source);
    } catch (...) {
        return ProgramError(ErrNumber::ProviderFailure, QStringLiteral("Error desconocido"), source);
    }
}

namespace {
TerminateHook& hookRef()
{
    static TerminateHook hook;
    return hook;
}

std::function<void()>& stopRef()
{
    static std::function<void()> stop;
    return stop;
}
} // namespace

void SetStopBackgroundWork(std::function<void()> stop) { stopRef() = std::move(stop); }

void StopBackgroundWork()
{
    if (const auto& s = stopRef()) {
        try {
            s();
        } catch (...) {
        }
    }
}

void TerminateProgram(int exitCode)
{
    // A hook that throws leaves here and the process goes on; one that returns lets the exit
    // proceed.
    if (auto& h = hookRef()) h(exitCode);
    // The process's exit destroys what the sender's threads use: they are stopped and joined first.
    StopBackgroundWork();
    std::exit(exitCode);
}

TerminateHook SetTerminateHook(TerminateHook hook)
{
    TerminateHook old = std::move(hookRef());
    hookRef() = std::move(hook);
    return old;
}
