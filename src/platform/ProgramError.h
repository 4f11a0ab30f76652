#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>

// The error carrier: what failed, with the number callers test, the description shown to the
// operator, the routine or object that raised it and, for database errors, the statement.
class ProgramError : public std::exception {
public:
    ProgramError() = default;
    ProgramError(long number, QString description, QString source = QString(), QString statement = QString(),
                 long nativeError = 0, QString sqlState = QString());

    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }
    const QString& statement() const { return m_statement; }
    long nativeError() const { return m_native; }
    const QString& sqlState() const { return m_sqlState; }
    void setSource(const QString& s) { m_source = s; }

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    long m_number = 0;
    QString m_description;
    QString m_source;
    QString m_statement;
    long m_native = 0;
    QString m_sqlState;
    std::string m_what;
};

// Error numbers the program raises and tests on its own.
namespace ErrNumber {
constexpr long ObjectErrorBase = -2147221504; // vbObjectError
constexpr long ProviderFailure = -2147467259; // E_FAIL
constexpr long TypeMismatch = 13;
constexpr long DivisionByZero = 11;
constexpr long Overflow = 6;
// The operator was told of the failure already and answered: the treatments show nothing more.
constexpr long AlreadyTold = ObjectErrorBase + 4001;
} // namespace ErrNumber

// Runs a sequence of steps the way the program's error treatments do: each step runs; when it
// raises, `treat` receives the error and answers 4 (retry: run the same step again), 5 (ignore:
// go on with the next step) or anything else (leave: the runner returns false).
class StepRunner {
public:
    using Step = std::function<void()>;
    using Treatment = std::function<int(const ProgramError&)>;

    explicit StepRunner(Treatment treat) : m_treat(std::move(treat)) {}
    StepRunner& step(Step s);
    // Runs every step; true when all ran (or were ignored), false when the answer left.
    bool run();

private:
    Treatment m_treat;
    std::vector<Step> m_steps;
};

// "Errors ignored, step by step": each step that raises is logged (through the hook, when set)
// and skipped.
void RunIgnoringErrors(std::initializer_list<std::function<void()>> steps,
                       const std::function<void(const ProgramError&)>& log = {});
// Wraps one call so that any exception, of ours or the standard library's, becomes a ProgramError.
ProgramError ToProgramError(std::exception_ptr e, const QString& source = QString());

// One step under an error treatment, for routines that treat their errors step by step: the step
// runs; when it raises, `treat` answers 4 (run it again), 5 (go on after it) or anything else, which
// throws StepAbandoned for the routine to leave by. A step that fails while the main connection
// holds a write transaction is treated as TreatStep says.
struct StepAbandoned {};

// ---- no question inside a write transaction ----------------------------------------------------
// Whether the main connection holds a write transaction, and its undoing: installed by the session
// once the main connection is open.
struct WriteTransactionGuard {
    std::function<bool()> open;
    std::function<void()> undo;
};
void SetWriteTransactionGuard(WriteTransactionGuard guard);
// Whether the main connection holds a write transaction now (a notice shown then must not wait).
bool WriteTransactionOpen();

// The answer to a step's failure. With no write transaction open, `treat` answers. Inside one the
// question would hold the database for every other station while it is on screen: the transaction
// is rolled back first and the question asked then. Inside RunWriteAction the action is then left
// for its runner to run again or end by the answer; elsewhere the routine is left (StepAbandoned)
// whatever the answer, since what it wrote is gone. A routine whose treatment undoes its own
// transaction before asking (a run committed in batches) holds an OwnTransactionTreatment.
int TreatStep(const ProgramError& error, const std::function<int(const ProgramError&)>& treat);
class OwnTransactionTreatment {
public:
    OwnTransactionTreatment();
    ~OwnTransactionTreatment();
    OwnTransactionTreatment(const OwnTransactionTreatment&) = delete;
    OwnTransactionTreatment& operator=(const OwnTransactionTreatment&) = delete;
};
// Whether the step about to run is one the operator chose to pass over (Ignore) in an earlier run
// of the action in course; counts the action's steps.
bool SkipTreatedStep();

// ---- a lost connection ----------------------------------------------------------------------
// What an error treatment does with a main connection that is gone: the session offers to
// reconnect ("Se perdió la conexión con el servidor") and reconnects, instead of a box whose Retry
// would run the step again on the dead connection. The treatment gives the answer to return (Retry
// once reconnected, where `buttons` offer it), or 0 when the error is no such loss and the
// ordinary box is to be shown. Installed by the session once the main connection is open.
using LostConnectionTreatment = std::function<int(const ProgramError& error, int buttons, const QString& routine)>;
void SetLostConnectionTreatment(LostConnectionTreatment treatment);
int TreatLostConnection(const ProgramError& error, int buttons, const QString& routine);

// Runs an action that writes, from its start. When one of its treated steps fails inside the
// write transaction, the transaction is rolled back, the treatment asked with nothing held, and
// the action left: Retry runs the whole action again, Ignore runs it again passing over that step
// (a step the routine's treatment lets be skipped), any other answer ends it (false).
bool RunWriteAction(const std::function<void()>& action);
// Thrown through the action by a step that failed inside its write transaction (rolled back),
// with the operator's answer.
struct WriteActionUndone {
    int answer = 0;
    int step = 0;
};

template <class Treat, class F> void RunTreatedStep(Treat&& treat, F&& step, const QString& source = QString())
{
    if (SkipTreatedStep()) return;
    for (;;) {
        ProgramError error;
        try {
            step();
            return;
        } catch (const ProgramError& e) {
            error = e;
        } catch (const std::exception&) {
            error = ToProgramError(std::current_exception(), source);
        }
        const int answer = TreatStep(error, std::function<int(const ProgramError&)>(treat));
        if (answer == 4) continue;
        if (answer == 5) return;
        throw StepAbandoned{};
    }
}


// "The program ends at once": the production hook exits the process; tests install one that throws.
// Before the process exits, the program's background work is stopped (StopBackgroundWork).
using TerminateHook = std::function<void(int exitCode)>;
[[noreturn]] void TerminateProgram(int exitCode = 0);
TerminateHook SetTerminateHook(TerminateHook hook);

// The program's background work (the sender to the points of sale, on threads of its own): every
// road out of the program stops it and waits for it before anything it uses is released or the
// process exits. The area that starts such work installs its stop; calling it again is harmless.
void SetStopBackgroundWork(std::function<void()> stop);
void StopBackgroundWork();
// Thrown by the test hook so the test can catch the end of the program.
struct ProgramTerminated { int exitCode; };

// One step with its errors ignored, called in place (a grid's fill runs one for each cell, where
// RunIgnoringErrors would make a function object each time): true when it ran to its end.
template <class F> bool RunIgnoringError(F&& step)
{
    try {
        step();
        return true;
    } catch (const ProgramTerminated&) {
        throw;
    } catch (const WriteActionUndone&) {
        throw;
    } catch (...) {
        return false;
    }
}
