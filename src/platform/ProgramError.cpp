#include "ProgramError.h"

#include <cstdlib>
#include <stdexcept>

ProgramError::ProgramError(long number, QString description, QString source, QString statement, long nativeError,
                           QString sqlState)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
      m_statement(std::move(statement)), m_native(nativeError), m_sqlState(std::move(sqlState))
{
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
        for (;;) {
            try {
                m_steps[i]();
                break;
            } catch (const ProgramTerminated&) {
                throw;
            } catch (...) {
                const int answer = m_treat(ToProgramError(std::current_exception()));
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
        } catch (...) {
            if (log) log(ToProgramError(std::current_exception()));
        }
    }
}

ProgramError ToProgramError(std::exception_ptr e, const QString& source)
{
    try {
        std::rethrow_exception(e);
    } catch (const ProgramError& pe) {
        ProgramError copy = pe;
        if (copy.source().isEmpty()) copy.setSource(source);
        return copy;
    } catch (const std::domain_error& de) {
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
} // namespace

void TerminateProgram(int exitCode)
{
    if (auto& h = hookRef()) h(exitCode);
    std::exit(exitCode);
}

TerminateHook SetTerminateHook(TerminateHook hook)
{
    TerminateHook old = std::move(hookRef());
    hookRef() = std::move(hook);
    return old;
}
