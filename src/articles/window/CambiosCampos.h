#pragma once

// What an article window's operator changed in its fields since the window showed its row: the
// texts as shown, and for a field a rule changed, the caption of the field typed it comes from.
// A field that shows something else than it showed is this operator's change (typed, or derived
// by a rule from a field typed); a rule run over a field the operator left as shown changes
// nothing, so that the window keeps showing the row as read and its save writes nothing the
// operator did not touch.
#include <QHash>
#include <QString>
#include <QVector>

#include <utility>

class CambiosCampos {
public:
    // The fields' texts as the row read under `condicion` is shown.
    template <class Campos> void Toma(const Campos& campos, const QString& condicion)
    {
        m_textos.clear();
        for (const auto& c : campos)
            m_textos << c.Texto;
        m_origenes.clear();
        m_condicion = condicion;
    }
    // What was taken is of that row and of these fields.
    bool De(int campos, const QString& condicion) const { return m_textos.size() == campos && m_condicion == condicion; }
    template <class Campos> bool Tocado(const Campos& campos, int i) const
    {
        return i >= 0 && i < campos.size() && i < m_textos.size() && campos[i].Texto != m_textos[i];
    }
    // The caption of the field typed that the field `i` comes from (`rotulo`, its own, where it was
    // typed); empty where it shows what it showed.
    template <class Campos> QString Origen(const Campos& campos, int i, const QString& rotulo) const
    {
        return Tocado(campos, i) ? m_origenes.value(i, rotulo) : QString();
    }
    bool Derivado(int i) const { return m_origenes.contains(i); }
    // The rule `regla` run over the field `i` whose origin is `origen` (empty: a field the operator
    // did not touch): the other fields it changes come from that origin, or are undone.
    template <class Campos, class Regla> void Deriva(Campos& campos, int i, const QString& origen, Regla&& regla)
    {
        QVector<QString> antes;
        for (const auto& c : campos)
            antes << c.Texto;
        std::forward<Regla>(regla)();
        if (campos.size() != antes.size())
            return;
        for (int j = 0; j < campos.size(); ++j) {
            if (j == i || campos[j].Texto == antes[j])
                continue;
            if (origen.isEmpty())
                campos[j].Texto = antes[j];
            else
                m_origenes.insert(j, origen);
        }
    }
    // The field shows the row as stored again: no change of the operator's.
    void Muestra(int i, const QString& texto)
    {
        if (i >= 0 && i < m_textos.size())
            m_textos[i] = texto;
        m_origenes.remove(i);
    }

private:
    QVector<QString> m_textos;
    QHash<int, QString> m_origenes;
    QString m_condicion;
};
