/*
 * Stages a report in the reports database, then prints it: EncenacaoRelatorio clears tmpcab1 and
 * tmpdet1 and refills them inside one transaction, called as comeca, then cabecalho and linha,
 * then conclui. le_documento_encenado reads one heading row and the detail lines ordered by nlinha
 * back into a DocumentoRelatorio, and executa_relatorio joins it with a template and hands it to a
 * DestinoRelatorio. abre_tabela_report checks the two tables once, remembering that in
 * app::estado() until reinicia_tabela_report clears the flag.
 */
#include "reports/Relatorios.h"

#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"

namespace quorvel::reports {
namespace {

// The value the prepared statement stores for a text: a null QString is SQL NULL.
QVariant valor_texto(const QString& t) {
    return t.isNull() ? QVariant() : QVariant(t);
}

} // namespace

// Indices 0 to 9 give cab1 to cab10, 10 gives rod1 and 11 gives rod2.
QString coluna_cabecalho(int i) {
    if (i < 10)
        return QStringLiteral("cab") + QString::number(i + 1);
    return QStringLiteral("rod") + QString::number(i - 9);
}

void reinicia_tabela_report() {
    app::estado().tabela_report_preparada = false;
}

// Opens without the database's own warning, then shows its own message and logs the cause.
bool abre_report(db::clsBaseDados& bd) {
    if (bd.AbrirSemAviso(app::estado().base_dados_report))
        return true;
    app::mostra_mensagem(0,
                         QStringLiteral("Não é possível imprimir: a base de dados de relatórios ") +
                             app::estado().base_dados_report + QStringLiteral(" não abre (") +
                             bd.ultimoErro() + QStringLiteral(")."),
                         1);
    app::regista_log(QStringLiteral("Erro ao abrir a base de dados de relatórios ") +
                     app::estado().base_dados_report + QStringLiteral(": ") + bd.ultimoErro());
    return false;
}

void falha_impressao(const QString& rotina, int numero, const QString& texto) {
    app::mostra_mensagem(998,
                         QStringLiteral("FUNCAO ") + rotina + QStringLiteral(" : ERRO N. :") +
                             QString::number(numero) + QStringLiteral(" - ") + texto,
                         0);
    app::regista_log(QStringLiteral("Function ") + rotina + QStringLiteral("( Erro nr.") +
                     QString::number(numero) + QStringLiteral(" - ") + texto + QStringLiteral(")"));
}

// Returns 0 only when reading a table fails; an unopenable database is logged and returns 1. The
// flag is set before the queries, so later calls return 1 at once until reinicia_tabela_report.
int abre_tabela_report() {
    if (app::estado().tabela_report_preparada)
        return 1;
    db::clsBaseDados bd;
    if (!bd.AbrirSemAviso(app::estado().base_dados_report)) {
        app::regista_log(QStringLiteral("Function abre_tabela_report( Erro nr.") +
                         QString::number(bd.numeroErro()) + QStringLiteral(" - ") + bd.ultimoErro() +
                         QStringLiteral(")"));
        return 1;
    }
    app::estado().tabela_report_preparada = true;
    const auto cab = bd.AbreRecordSet(QStringLiteral("select * from tmpcab1"));
    const auto det = bd.AbreRecordSet(QStringLiteral("select * from tmpdet1"));
    if (!cab || !det) {
        const int n = bd.numeroErroComando();
        const QString texto = bd.erroComando();
        app::mostra_mensagem(998,
                             QStringLiteral("FUNCAO abre_tabela_report  : ERRO N. ") + QString::number(n) +
                                 QStringLiteral(" - ") + texto,
                             9);
        app::regista_log(QStringLiteral("Function abre_tabela_report( Erro nr.") + QString::number(n) +
                         QStringLiteral(" - ") + texto + QStringLiteral(")"));
        return 0;
    }
    return 1;
}

EncenacaoRelatorio::EncenacaoRelatorio(db::clsBaseDados& bd) : m_bd(bd) {}

void EncenacaoRelatorio::comeca() {
    // The deletes and inserts that follow commit together in conclui.
    m_bd.BeginTrans();
    const QStringList limpa{QStringLiteral("delete from tmpcab1"), QStringLiteral("delete from tmpdet1")};
    // A failed delete is only logged and staging goes on.
    for (const QString& sql : limpa)
        if (!m_bd.ExecutarCmd(sql))
            app::regista_log(QStringLiteral("Erro ao executar:<") + sql + QStringLiteral(">"));
}

void EncenacaoRelatorio::cabecalho(const QStringList& colunas, const QStringList& textos) {
    QStringList marcas;
    QVariantList valores;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        marcas << QStringLiteral("?");
        // The table refuses a text longer than its column, which would lose the whole row.
        const int largura =
            colunas[i] == QLatin1String("cab9") || colunas[i] == QLatin1String("cab10") ? 150 : 100;
        // textos may be shorter than colunas: value(i) then gives a null string, stored as SQL
        // NULL. With colunas {"cab1", "cab9"} and textos {"A"}, cab1 gets "A" and cab9 NULL.
        const QString t = textos.value(i);
        valores << valor_texto(t.isNull() ? t : t.left(largura));
    }
    const QString sql = QStringLiteral("insert into tmpcab1 (") + colunas.join(u',') +
                        QStringLiteral(") values (") + marcas.join(u',') + QStringLiteral(")");
    if (!m_bd.ExecutarCmd(sql, valores))
        app::regista_log(QStringLiteral("Erro ao executar:<") + sql + QStringLiteral("> ") +
                         textos.join(u'|'));
}

void EncenacaoRelatorio::linha(int nlinha, const QString& texto) {
    // One statement prepared once and re-bound per line: a listing can have thousands.
    static const QString sql = QStringLiteral("insert into tmpdet1 (nlinha, detalhe) values (?, ?)");
    // Prepared on this object's first line; after a failed Prepara the next line tries again.
    if (!m_preparado)
        m_preparado = m_bd.Prepara(sql);
    // An empty line is stored as an empty text, not as a missing one.
    if (!m_preparado || !m_bd.ExecutaPreparado({nlinha, texto.isNull() ? QStringLiteral("") : texto}))
        app::regista_log(QStringLiteral("Erro ao executar:<") + sql + QStringLiteral("> ") +
                         QString::number(nlinha) + QStringLiteral(", ") + texto);
}

// Must follow comeca on the same database; until then the staged rows are uncommitted.
void EncenacaoRelatorio::conclui() {
    m_bd.CommitTrans();
}

std::optional<DocumentoRelatorio> le_documento_encenado(const ModeloRelatorio& modelo, QString& erro) {
    db::clsBaseDados bd;
    // Uses its own connection, so it reads only what conclui has committed.
    if (!bd.AbrirSemAviso(app::estado().base_dados_report)) {
        erro = QStringLiteral("Não é possível abrir a base de dados de relatórios %1: %2")
                   .arg(app::estado().base_dados_report, bd.ultimoErro());
        return std::nullopt;
    }
    const auto cab = bd.AbreRecordSet(QStringLiteral("select * from tmpcab1"));
    const auto det = bd.AbreRecordSet(QStringLiteral("select nlinha, detalhe from tmpdet1 order by nlinha"));
    if (!cab || !det) {
        erro = QStringLiteral("Não é possível ler a base de dados de relatórios %1: %2")
                   .arg(app::estado().base_dados_report, bd.erroComando());
        return std::nullopt;
    }
    DocumentoRelatorio doc;
    doc.modelo = modelo;
    for (int i = 0; i < colunas_cabecalho; ++i)
        doc.cabecalho << (cab->eof() ? QString() : cab->texto(coluna_cabecalho(i)));
    doc.tem_cabecalho = !cab->eof();
    // Works on a copy of the detail set, moved to its first row before reading.
    auto d = *det;
    for (d.moveFirst(); !d.eof(); d.moveNext())
        doc.linhas.emplace_back(d.field(QStringLiteral("nlinha")).toInt(),
                                d.texto(QStringLiteral("detalhe")));
    return doc;
}

// Returns 0 on success or the code of the step that failed, with its message left in erro.
int executa_relatorio(const QString& caminho_modelo, DestinoRelatorio& destino, QString& erro) {
    const auto modelo = le_modelo(caminho_modelo, erro);
    if (!modelo)
        return erro_modelo_relatorio;
    return executa_relatorio(*modelo, destino, erro);
}

int executa_relatorio(const ModeloRelatorio& modelo, DestinoRelatorio& destino, QString& erro) {
    const auto doc = le_documento_encenado(modelo, erro);
    if (!doc)
        return erro_dados_relatorio;
    if (!destino.imprime(*doc, erro))
        return erro_impressao_relatorio;
    return 0;
}

} // namespace quorvel::reports
