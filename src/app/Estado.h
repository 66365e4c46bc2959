#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app {

class ContextoValidacao;

// What the running program holds for its whole life, behind estado(). Each field has one
// writer, named beside it; everything else reads. Work with a life of its own (a
// validation, an order being composed, a screen's current action, the company a data screen
// was opened for) lives in its own object, not here. Tests call reinicia_estado() to start
// from a clean slate.
struct Estado final {
    // Paths, database files and the ARDENET address: LeConfig (app/Config).
    QString path_aplicacao;
    QString path_base_dados;
    QString base_dados_terminal;
    QString base_dados_report;
    QString servidor;
    QString utilizador;
    QString password;
    QString endereco_ardenet;
    // Where the main database lives: QUORVEL_BASE_DADOS, else [BaseDados] Ligacao of CONFIG.INI
    // ("" for the local file, "postgresql:<libpq connection string>" for a server): LeConfig.
    QString ligacao_base_dados;

    // The bank network and its colours: define_aplicacao (app/Config).
    QString rede_activa;
    int cor_titulos = 0;
    int cor_etiquetas = 0;
    QString banco_rede;
    QString nome_rede;

    // The active company the main window opens data screens for: db::aplica_empresa_activa,
    // called at start-up, by the companies screen and by quorvel-cli. A data screen copies it
    // when it opens and keeps its copy until it closes.
    QString codigo_empresa;
    QString designacao_empresa;
    QString id_cred_empresa;
    bool empresa_activa = false;

    // Code of the data screen open now: app::regista_ecra_dados / larga_ecra_dados (app/ui).
    QString janela_activa;

    // Currency of the order screens: the main window, when it opens one.
    QString moeda = QStringLiteral("EUR");

    // Reference tables (rows indexed from 0 here; row n of the files is index n-1): their
    // loaders in banking/Tabelas.
    QStringList tabela_bancos;
    QStringList tabela_bancos_grupo;
    QStringList tabela_codope;

    // The file in hand: full path and name (files::define_ficheiro_corrente) and its
    // recognised format "PS2", "EAN" or "???" (files::pesquisa_ref).
    QString ficheiro_corrente;
    QString nome_ficheiro_corrente;
    QString formato_ficheiro = QStringLiteral("???");

    // Set by the first successful preparation of the report database in a run:
    // reports::abre_tabela_report (reports::reinicia_tabela_report clears it).
    bool tabela_report_preparada = false;

    // The validation running now (not owned), null when none: app::ValidacaoEmCurso.
    ContextoValidacao* validacao = nullptr;

    // Fixed clock for tests; empty means the real clock. Only tests set it.
    std::optional<QDateTime> agora_fixo;
};

Estado& estado();
void reinicia_estado();

// Current date and time (the fixed test clock when one is set).
QDateTime agora();
QDate hoje();

} // namespace quorvel::app
