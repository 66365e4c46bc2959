/*
 * Runs one export of an order file in steps: conversion, XML built from the converted document,
 * and a schema check of those bytes. The bytes are kept only when all steps pass. prepara resets
 * every member first, so a failed run never leaves an earlier message marked ready. grava writes
 * only what the last successful prepara produced, and can do so more than once. motivo turns
 * whichever step failed into the lines shown to the user.
 */
#include "sepa/ExportacaoSepa.h"

#include "app/Destino.h"

#include <QFileInfo>

namespace quorvel::sepa {

bool ExportacaoSepa::prepara(const QString& ficheiro_ps2, const db::EmpresaActiva& empresa,
                             const OpcoesSepa& opcoes, db::clsBaseDados* bd) {
    // Reset before any work, so every return below leaves a consistent state.
    m_pronta = false;
    m_xml.clear();
    m_erros_esquema.clear();
    m_sem_esquema = false;
    const qint64 codigo = empresa.numero();
    // The name lookup receives the bd pointer and the company number by value. Without a database
    // it returns an empty NomesPorNib rather than nullopt.
    m_conversao = converte_ficheiro(ficheiro_ps2, empresa, opcoes,
                                    [bd, codigo](orders::TipoOrdem tipo) -> std::optional<NomesPorNib> {
                                        if (!bd)
                                            return NomesPorNib();
                                        return le_nomes_por_nib(*bd, tipo, codigo);
                                    });
    if (!m_conversao.ok())
        return false;
    m_xml = xml_sepa(m_conversao.documento);
    const ValidacaoEsquema v = valida_esquema(m_xml, m_conversao.documento.tipo);
    if (!v.valido) {
        m_sem_esquema = v.sem_esquema;
        m_erros_esquema = v.erros;
        // Cleared when the check fails, so xml() never exposes a message that did not pass its
        // schema.
        m_xml.clear();
        return false;
    }
    m_pronta = true;
    return true;
}

bool ExportacaoSepa::grava(const QString& destino, QString& erro) const {
    if (!m_pronta) {
        erro = QStringLiteral("Não há mensagem SEPA pronta para gravar.");
        return false;
    }
    return app::grava_destino(destino, m_xml, erro);
}

// Made absolute, so a relative order file still gives an absolute destination.
QString ExportacaoSepa::destino_por_omissao(const QString& ficheiro_ps2) {
    return QFileInfo(ficheiro_ps2).absoluteFilePath() + QStringLiteral(".xml");
}

// Checked in the order prepara ran its steps. A failed conversion comes first; if conversion
// passed, the schema was either unreadable or rejected the message.
QStringList ExportacaoSepa::motivo() const {
    if (m_pronta)
        return {};
    if (!m_conversao.ok()) {
        QStringList m{m_conversao.erro};
        m += m_conversao.detalhes;
        return m;
    }
    if (m_sem_esquema)
        return QStringList{QStringLiteral("A mensagem não pôde ser verificada; nada foi gravado.")} + m_erros_esquema;
    return QStringList{QStringLiteral("A mensagem %1 gerada não cumpre o seu esquema (falha do programa); nada foi "
                                      "gravado:")
                           .arg(nome_esquema(m_conversao.documento.tipo))} +
           m_erros_esquema;
}

} // namespace quorvel::sepa
