#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

#include "JsonValue.h"

// Runs a small script written in JSON and returns the text it produces. A script is a list of
// steps: texts (output as they are), null (the word null) or command objects: "alert", "input",
// "switch", "set", "get", "if", "return"; any other member name produces a template placeholder
// "<%NAME(parameters)%>".
class cJSONScript {
public:
    // The output of the script; the empty text, after the message box "Parser Error", when the
    // reader met any problem. Errors of the script itself (a command without its argument object,
    // a step of the wrong kind) are raised to the caller.
    QString Eval(const QString& sJSON);
    // The output of one step or part of a step.
    QString ExecCommand(const JsonValue& obj);

    int nivelAnidamiento() const { return NivelAnidamiento; }

private:
    QString runCommand(const QString& name, const JsonValue& value);
    QString run(const JsonValue& args, const QString& member);

    QHash<QString, QString> VariablesScript;
    std::int32_t NivelAnidamiento = 0;
};
