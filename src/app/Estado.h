#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app {

class ContextoValidacao;

// Everything the program shares between its parts lives here, behind estado().
// Tests call reinicia_estado() to start from a clean slate.
struct Estado final {
    // Configuration read at start-up.
    QString path_aplicacao;
    QString path_base_dados;
    QString base_dados_terminal;
    QString base_dados_report;
    QString servidor;
    QString utilizador;
    QString password;
    QString endereco_ardenet;
    QString rede_activa;
    int cor_titulos = 0;
    int cor_etiquetas = 0;
    QString banco_rede;
    QString nome_rede;

    // Active company and screen state.
    QString codigo_empresa;
    QString designacao_empresa;
    QString id_cred_empresa;
    bool empresa_activa = false;
    QString janela_activa;
    QString operacao_corrente;
    QString moeda = QStringLiteral("EUR");

    // Reference tables (rows indexed from 0 here; row n of the files is index n-1).
    QStringList tabela_bancos;
    QStringList tabela_bancos_grupo;
    QStringList tabela_codope;

    // Operation code of the header of the file being checked.
    QString codope_cabecalho;
    // Record count of the last file counted by numero_registos_ficheiro.
    qint64 numero_registos = 0;

    // The file in hand: full path, its name, its recognised format ("PS2", "EAN", "???").
    QString ficheiro_corrente;
    QString nome_ficheiro_corrente;
    QString formato_ficheiro = QStringLiteral("???");

    // Set by the first successful preparation of the report database in a run.
    bool tabela_report_preparada = false;

    // The validation running now (not owned); null when none.
    ContextoValidacao* validacao = nullptr;

    // Fixed clock for tests; empty means the real clock.
    std::optional<QDateTime> agora_fixo;
};

Estado& estado();
void reinicia_estado();

// Current date and time (the fixed test clock when one is set).
QDateTime agora();
QDate hoje();

} // namespace quorvel::app
