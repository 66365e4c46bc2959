#pragma once

#include "sepa/ConversaoSepa.h"
#include "sepa/EsquemaSepa.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvel::sepa {

// One export of an order file to its SEPA message, owned by whoever runs it (a screen, the
// command line): made and checked first, so the user sees what was changed or assumed, then
// written.
class ExportacaoSepa final {
public:
    // Converts the file, builds the message and checks it against its schema. False when
    // nothing may be written: conversao() and erros_esquema() say why.
    bool prepara(const QString& ficheiro_ps2, const db::EmpresaActiva& empresa, const OpcoesSepa& opcoes,
                 db::clsBaseDados* bd);

    // Writes the prepared message to destino through a temporary file renamed over it (a link
    // is followed, a folder, FIFO or device refused). False with the reason in erro.
    bool grava(const QString& destino, QString& erro) const;

    // Beside the order file: its name followed by ".xml" ("261213001.for.xml").
    static QString destino_por_omissao(const QString& ficheiro_ps2);

    const ConversaoSepa& conversao() const { return m_conversao; }
    // The schema check's findings when the message did not pass it (a fault of the program,
    // told whole), or why the schema could not be read.
    const QStringList& erros_esquema() const { return m_erros_esquema; }
    // The message could not be checked (the schema is missing): an environment fault.
    bool sem_esquema() const { return m_sem_esquema; }
    const QByteArray& xml() const { return m_xml; }
    bool pronta() const { return m_pronta; }

    // What the screens and the command line show: the refusal with its details, or nothing.
    QStringList motivo() const;

private:
    ConversaoSepa m_conversao;
    QStringList m_erros_esquema;
    bool m_sem_esquema = false;
    QByteArray m_xml;
    bool m_pronta = false;
};

} // namespace quorvel::sepa
