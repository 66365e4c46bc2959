/*
 * Reads, checks, writes and lists the supplier, staff and client records, each kept in a table
 * described by a static Tabela whose Coluna list ties a column name to a Registo field through a
 * member pointer, with a length limit, a type and a label. Every SQL statement and every list of
 * bound values is built by walking that column list, so the same routines serve all three tables
 * and the column order decides the order of placeholders and values. verifica normalises and
 * checks a Registo first. Then grava_registo writes one record, or grava_registos writes many in
 * one transaction, and motivo_falha_escrita turns the connection's last error into a message.
 * Amounts are text in a Registo, cents in between, and a double in the column.
 */
#include "parties/Terceiros.h"

#include "db/Gravacao.h"

#include "app/Datas.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "banking/Nib.h"
#include "db/clsBaseDados.h"
#include "db/Motor.h"
#include "files/RegistoPS2.h"

#include <cmath>
#include <exception>
#include <limits>

namespace quorvel::parties {

namespace {

constexpr int erro_execucao = 5; // number logged for an unexpected fault inside a routine

// Returned by verifica for a code that is taken, and by motivo_falha_escrita and grava_registo
// when the database refuses a duplicate key.
const QString msg_codigo_existente = QStringLiteral("Código já existente, atribua um código novo.");

// Whether the last statement failed on the table's key (the code taken meanwhile), not on
// another of its rules (an empty text where none is allowed).
bool codigo_tomado(db::clsBaseDados& bd) {
    // Masking the extended SQLite code with 0xff leaves its primary code, so
    // sqlite_constraint_unique also passes the first test. The text test accepts a unique failure
    // that was reported without its extended number.
    return (bd.numeroErroComando() & 0xff) == db::sqlite_constraint &&
           (bd.numeroErroComando() == db::sqlite_constraint_unique ||
            bd.erroComando().contains(QLatin1String("UNIQUE constraint failed")));
}
// Used when the amount is empty, cannot be read, or gives a negative value.
const QString msg_montante = QStringLiteral("Importância não preenchida ou incorrecta!");

// Column names are ASCII and go through Latin-1; labels hold accented letters and go through
// UTF-8.
Coluna texto(const char* nome, QString Registo::*campo, int limite, const char* legenda) {
    return {QLatin1String(nome), campo, limite, TipoCampo::Texto, QString::fromUtf8(legenda)};
}
Coluna digitos(const char* nome, QString Registo::*campo, int limite, const char* legenda) {
    return {QLatin1String(nome), campo, limite, TipoCampo::Digitos, QString::fromUtf8(legenda)};
}

// Labels for the listing's columns, converted from UTF-8.
QStringList cabecalhos(std::initializer_list<const char*> nomes) {
    QStringList l;
    for (const char* n : nomes)
        l << QString::fromUtf8(n);
    return l;
}

// The comparison key of a code, used to tell whether two codes name the same row.
QString chave(const QString& codigo) {
    return chave_codigo(codigo);
}

// Builds "FUNCAO <rotina> : ERRO N. 5 - <exception text>", writes it to the log and shows the same
// text to the user.
void falha_execucao(const QString& rotina, const std::exception& ex) {
    const QString texto = QStringLiteral("FUNCAO ") + rotina + QStringLiteral(" : ERRO N. ") +
                          QString::number(erro_execucao) + QStringLiteral(" - ") +
                          QString::fromLocal8Bit(ex.what());
    app::regista_log(texto);
    app::mostra_mensagem(998, texto, 0);
}

// Turns one Registo field into the value bound for its column. The amount is parsed to cents and a
// negative result is stored as 0, so 1250 cents is bound as the double 12.5. An empty second
// postal code becomes "000" only when the table asks for it.
QVariant valor_coluna(const Tabela& t, const Coluna& c, const Registo& r) {
    const QString v = (r.*c.campo).trimmed();
    if (c.nome == t.coluna_montante)
        return valor_montante(std::max<qint64>(app::centimos_de_texto(v), 0));
    if (c.campo == &Registo::cpostal2 && v.isEmpty() && t.cpostal2_por_omissao)
        return QStringLiteral("000");
    // A record kept without a name (see verifica's aceita_sem_nome) keeps none: the column
    // takes no empty text.
    if (c.campo == &Registo::nome && v.isEmpty())
        return QVariant();
    // An empty field is stored as an empty text, not as a missing value.
    return v.isEmpty() ? QString::fromLatin1("") : v;
}

// Comma-joined column names. lista_registos passes the table name plus '.' as the prefix, because
// its join with empresas has a codigoempr column in both tables.
QString lista_colunas(const Tabela& t, const QString& prefixo = QString()) {
    QStringList l;
    for (const Coluna& c : t.colunas)
        l << prefixo + c.nome;
    return l.join(u',');
}

// One value for each column, in the same order as lista_colunas and sql_actualizacao.
QVariantList valores_registo(const Tabela& t, const Registo& r) {
    QVariantList valores;
    for (const Coluna& c : t.colunas)
        valores << valor_coluna(t, c, r);
    return valores;
}

// The column names are followed by filler and codigoEmpr, so there are two more placeholders than
// columns. Suppliers have 15 columns, so the text is "?," repeated 17 times with its last comma
// cut off.
QString sql_insercao(const Tabela& t) {
    return QStringLiteral("insert into ") + t.nome + QStringLiteral(" (") + lista_colunas(t) +
           QStringLiteral(",filler,codigoEmpr) Values (") +
           QString(QStringLiteral("?,")).repeated(static_cast<qsizetype>(t.colunas.size()) + 2).chopped(1) +
           u')';
}

// filler_insercao spaces and the company number fill the two extra placeholders, in the order
// sql_insercao names them.
QVariantList valores_insercao(const Tabela& t, qint64 empresa, const Registo& r) {
    return valores_registo(t, r) + QVariantList{QString(t.filler_insercao, u' '), empresa};
}

// The update sets the code too, so that a code changed only in the case of its letters is kept as typed.
QString sql_actualizacao(const Tabela& t) {
    // Each column gets one placeholder, then filler; the last two bind the code and the company in
    // the WHERE, and valores_actualizacao supplies them in that order.
    QStringList sets;
    for (const Coluna& c : t.colunas)
        sets << c.nome + QStringLiteral("=?");
    return QStringLiteral("update ") + t.nome + QStringLiteral(" set ") + sets.join(u',') +
           QStringLiteral(",filler=? Where codigo=?  and codigoempr=?");
}

// Values in this order: the columns, filler_actualizacao spaces, the trimmed new code, then the
// company.
QVariantList valores_actualizacao(const Tabela& t, qint64 empresa, const Registo& r) {
    return valores_registo(t, r) +
           QVariantList{QString(t.filler_actualizacao, u' '), r.codigo.trimmed(), empresa};
}

// COMMIT as a statement, whose failure (a full disk at the end) is known; the transaction
// is then taken back.
bool confirma(db::clsBaseDados& bd) {
    // Called only by grava_registo, after its own BeginTrans.
    if (bd.ExecutarCmd(QStringLiteral("COMMIT")))
        return true;
    bd.RollbackTrans();
    return false;
}

// The statement goes into the log with its values written in, for updates and deletes as well as
// inserts.
void regista_falha_gravacao(const QString& sql, const QVariantList& valores) {
    app::regista_log(QStringLiteral("Erro ao inserir o registo! <") + db::texto_comando(sql, valores) + u'>');
}

} // namespace

// A function-local static, built on the first call and alive until the program ends. The headers
// hold one entry more than the columns, for the company designation that lista_registos adds at
// the end of each row.
const Tabela& tabela_fornecedores() {
    static const Tabela t{
        QStringLiteral("fornecedores"),
        QStringLiteral("importancia"),
        QStringLiteral("Introduza o código do Fornecedor."),
        true,
        false,
        50,
        50,
        QStringLiteral("LE_FORNECEDOR"),
        QStringLiteral("GRAVA_FORNECEDOR"),
        QStringLiteral("ELIMINA_FORNECEDOR"),
        {texto("Codigo", &Registo::codigo, 9, "Código"),
         texto("nome", &Registo::nome, 50, "Nome"),
         texto("morada", &Registo::morada, 50, "Morada"),
         digitos("cpostal", &Registo::cpostal, 4, "Código Postal"),
         digitos("cpostal2", &Registo::cpostal2, 3, "Código Postal 2"),
         texto("localidade", &Registo::localidade, 35, "Localidade"),
         texto("pais", &Registo::pais, 35, "País"),
         texto("referencia1", &Registo::referencia1, 20, "Referência 1"),
         texto("referencia2", &Registo::referencia2, 15, "Referência 2"),
         {QStringLiteral("importancia"), &Registo::importancia, 13, TipoCampo::Montante,
          QStringLiteral("Importância")},
         digitos("banco", &Registo::banco, 4, "Banco"),
         digitos("balcao", &Registo::balcao, 4, "Balcão"),
         digitos("conta", &Registo::conta, 11, "Conta"),
         digitos("chdgt", &Registo::chdgt, 2, "Ck.Dgt"),
         texto("act_economica", &Registo::act_economica, 50, "Act. Económica")},
        cabecalhos({"Código", "Nome", "Morada", "Código Postal", "Código Postal 2", "Localidade", "País",
                    "Referência 1", "Referência 2", "Importância", "Banco", "Balcão", "Conta", "CkDg",
                    "Actividade", "Empresa"}),
    };
    return t;
}

// The amount column is named "vencimento" but is still bound to Registo::importancia. Staff have
// an admission date of type Data and no country or economic activity.
const Tabela& tabela_pessoal() {
    static const Tabela t{
        QStringLiteral("pessoal"),
        QStringLiteral("vencimento"),
        QStringLiteral("Introduza o código do Pessoal."),
        false,
        true,
        30,
        50,
        QStringLiteral("LE_PESSOAL"),
        QStringLiteral("GRAVA_PESSOAL"),
        QStringLiteral("ELIMINA_PESSOAL"),
        {texto("Codigo", &Registo::codigo, 9, "Código"),
         texto("nome", &Registo::nome, 50, "Nome"),
         texto("morada", &Registo::morada, 50, "Morada"),
         digitos("cpostal", &Registo::cpostal, 4, "Código Postal"),
         digitos("cpostal2", &Registo::cpostal2, 3, "Código Postal 2"),
         texto("localidade", &Registo::localidade, 35, "Localidade"),
         {QStringLiteral("data_admissao"), &Registo::data_admissao, 35, TipoCampo::Data,
          QStringLiteral("Data de Admissão")},
         texto("funcao", &Registo::funcao, 20, "Função"),
         {QStringLiteral("vencimento"), &Registo::importancia, 13, TipoCampo::Montante,
          QStringLiteral("Vencimento")},
         digitos("banco", &Registo::banco, 4, "Banco"),
         digitos("balcao", &Registo::balcao, 4, "Balcão"),
         digitos("conta", &Registo::conta, 11, "Conta"),
         digitos("chdgt", &Registo::chdgt, 2, "Ck.Dgt"),
         texto("referencia1", &Registo::referencia1, 20, "Referência 1"),
         texto("referencia2", &Registo::referencia2, 15, "Referência 2")},
        cabecalhos({"Código", "Nome", "Morada", "Código Postal", "Código Postal 2", "Localidade",
                    "Data de Admissão", "Função", "Vencimento", "Banco", "Balcão", "Conta", "CkDg",
                    "Referência 1", "Referência 2", "Empresa"}),
    };
    return t;
}

// The internal reference takes 20 characters of any kind; under a creditor identification
// the clients screen narrows it to 11 digits.
const Tabela& tabela_clientes() {
    // Sixteen columns: the 11-digit referenciaNormalizada sits between the two references of the
    // supplier layout.
    static const Tabela t{
        QStringLiteral("clientes"),
        QStringLiteral("importancia"),
        QStringLiteral("Introduza o código do Cliente."),
        true,
        false,
        50,
        50,
        QStringLiteral("LE_CLIENTE"),
        QStringLiteral("GRAVA_CLIENTE"),
        QStringLiteral("ELIMINA_CLIENTE"),
        {texto("Codigo", &Registo::codigo, 9, "Código"),
         texto("nome", &Registo::nome, 50, "Nome"),
         texto("morada", &Registo::morada, 50, "Morada"),
         digitos("cpostal", &Registo::cpostal, 4, "Código Postal"),
         digitos("cpostal2", &Registo::cpostal2, 3, "Código Postal 2"),
         texto("localidade", &Registo::localidade, 35, "Localidade"),
         texto("pais", &Registo::pais, 35, "País"),
         texto("referencia1", &Registo::referencia1, 20, "Referência Interna"),
         digitos("referenciaNormalizada", &Registo::referencia_normalizada, 11, "Referência Normalizada"),
         texto("referencia2", &Registo::referencia2, 15, "Outra Referência"),
         {QStringLiteral("importancia"), &Registo::importancia, 13, TipoCampo::Montante,
          QStringLiteral("Importância")},
         digitos("banco", &Registo::banco, 4, "Banco"),
         digitos("balcao", &Registo::balcao, 4, "Balcão"),
         digitos("conta", &Registo::conta, 11, "Conta"),
         digitos("chdgt", &Registo::chdgt, 2, "Ck.Dgt"),
         texto("act_economica", &Registo::act_economica, 50, "Act. Económica")},
        cabecalhos({"Código", "Nome", "Morada", "Código Postal", "Código Postal 2", "Localidade", "País",
                    "Referência Interna", "Referência Normalizada", "Outra Referência ", "Importância",
                    "Banco", "Balcão", "Conta", "CkDg", "Actividade", "Empresa"}),
    };
    return t;
}

// Linear search by member pointer that returns the first match. qFatal ends the program, so the
// function never returns without a column.
const Coluna& coluna_de(const Tabela& t, QString Registo::*campo) {
    for (const Coluna& c : t.colunas)
        if (c.campo == campo)
            return c;
    // A screen declared a field its table lacks: a programming fault caught by the first run.
    qFatal("coluna_de: %s has no such column", qPrintable(t.nome));
}

// Splits on apostrophes, passes each piece through replace_por and rejoins the pieces, so the
// apostrophes themselves stay as they were. For example, "O'Neil" is handled as "O" and "Neil".
// The argument is changed in place and a copy is returned.
QString limpa_texto(QString& texto) {
    QStringList partes = texto.split(u'\'');
    for (QString& p : partes)
        app::replace_por(p);
    texto = partes.join(u'\'');
    return texto;
}

// Any negative result from centimos_de_texto gives an empty text, which verifica reports as a
// wrong amount. Otherwise the amount is rewritten from its cents in the one form texto_de_centimos
// produces.
QString normaliza_montante(const QString& texto) {
    const qint64 c = app::centimos_de_texto(texto);
    return c < 0 ? QString() : app::texto_de_centimos(c);
}

// Each field is checked in column order, trimmed, against its limit. Digitos columns must be
// digits only. The first message found is returned, and an empty text means every field passed.
QString verifica_entrada(const Tabela& t, const Registo& r) {
    for (const Coluna& c : t.colunas) {
        // The address never reaches a bank file and may be written on two lines.
        const QString erro =
            app::verifica_valor_campo(c.legenda, (r.*c.campo).trimmed(), c.limite,
                                      c.tipo == TipoCampo::Digitos, c.campo == &Registo::morada);
        if (!erro.isEmpty())
            return erro;
    }
    return {};
}

Verificacao verifica(const Tabela& t, Registo& r, const QString& operacao, const QString& codigo_antigo,
                     const ExisteCodigo& existe, bool aceita_sem_nome) {
    // Leading zeros are added before the checks, so a bank typed as "7" becomes "0007".
    r.banco = app::lpad(r.banco.trimmed(), 4, u"0");
    r.conta = app::lpad(r.conta.trimmed(), 11, u"0");
    r.chdgt = app::lpad(r.chdgt.trimmed(), 2, u"0");

    // The checks run in screen order: code, free code, name, admission date, amount, bank details.
    // The first failure is returned together with the field to focus, and an empty Verificacao
    // means the record is accepted.
    const QString codigo = r.codigo.trimmed();
    if (codigo.isEmpty())
        return {t.msg_sem_codigo, CampoFoco::Codigo};
    // A changed code must be free as well: the old row would otherwise be lost or kept
    // without a word.
    const bool codigo_novo = operacao == op_inserir || (operacao == op_alterar && !codigo_antigo.isEmpty() &&
                                                        chave(codigo) != chave(codigo_antigo.trimmed()));
    // An empty existe skips the duplicate test.
    if (codigo_novo && existe && existe(codigo))
        return {msg_codigo_existente, CampoFoco::Codigo};

    if (r.nome.trimmed().isEmpty() && !aceita_sem_nome)
        return {QStringLiteral("Introduza o nome."), CampoFoco::Nome};
    // The name is cleaned even when it is empty and allowed to be.
    limpa_texto(r.nome);

    if (t.com_data_admissao) {
        const QString d = r.data_admissao;
        // The date may be left empty; a date that is given must match the expected format and must
        // also be a real calendar date.
        if (!d.isEmpty() && (!app::testaFormatodata(d) || !app::le_data(d).isValid()))
            return {QStringLiteral("Data de admissão inválida."), CampoFoco::DataAdmissao};
    }

    // The record keeps the amount in its normalised form, but only once it has also passed the
    // bank-file limit.
    const QString montante = normaliza_montante(r.importancia);
    if (montante.isEmpty() || montante.startsWith(u'-'))
        return {msg_montante, CampoFoco::Importancia};
    // Whatever is stored may become an order line: it must fit the bank file's field.
    if (!files::importancia_cabe_ps2(app::centimos_de_texto(montante)))
        return {files::importancia_excedida_ps2, CampoFoco::Importancia};
    r.importancia = montante;

    // The checked bank, branch and account replace what was typed; the check digits are kept as
    // typed. Correcto accepts the record. A bank error focuses Banco and an empty account focuses
    // Conta. NibIncorrecto, and any result not listed, ends below with no field to focus.
    const banking::NibVerificado nib = banking::verifica_nib(r.banco, r.balcao, r.conta, r.chdgt, true);
    r.banco = nib.banco;
    r.balcao = nib.balcao;
    r.conta = nib.conta;
    switch (nib.resultado) {
    case banking::ResultadoNib::Correcto:
        return {};
    case banking::ResultadoNib::BancoVazio:
    case banking::ResultadoNib::BancoInexistente:
        return {banking::mensagem_nib(nib.resultado), CampoFoco::Banco};
    case banking::ResultadoNib::ContaVazia:
        return {banking::mensagem_nib(nib.resultado), CampoFoco::Conta};
    case banking::ResultadoNib::NibIncorrecto:
        break;
    }
    return {banking::mensagem_nib(nib.resultado), CampoFoco::Nenhum};
}

// True only when the query opened and returned a row; a query that did not open gives false.
bool existe_codigo(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, const QString& codigo) {
    const auto rs = bd.AbreRecordSet(QStringLiteral("Select codigo from ") + t.nome +
                                         QStringLiteral(" where codigo=? and codigoEmpr=?"),
                                     {codigo.trimmed(), empresa});
    return rs && !rs->eof();
}

// Returns resultado_erro, resultado_inexistente or resultado_ok. r is cleared once the query has
// opened, so a missing row leaves an empty record, and a failed query leaves r untouched.
int le_registo(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, const QString& codigo, Registo& r) {
    try {
        const auto rs = bd.AbreRecordSet(QStringLiteral("Select * from ") + t.nome +
                                             QStringLiteral(" where codigo=? and codigoempr=?"),
                                         {codigo, empresa});
        if (!rs)
            return resultado_erro;
        r = Registo{};
        if (rs->eof())
            return resultado_inexistente;
        for (const Coluna& c : t.colunas) {
            // The stored double is turned into amount text; every other column is trimmed.
            if (c.nome == t.coluna_montante)
                r.*c.campo = texto_montante(rs->field(c.nome));
            else
                r.*c.campo = rs->texto(c.nome).trimmed();
        }
        // Bank fields get leading zeros as they are loaded, so an account stored as "123" reads as
        // "00000000123".
        r.banco = app::lpad(r.banco, 4, u"0");
        r.balcao = app::lpad(r.balcao, 4, u"0");
        r.conta = app::lpad(r.conta, 11, u"0");
        r.chdgt = app::lpad(r.chdgt, 2, u"0");
        return resultado_ok;
    } catch (const std::exception& ex) {
        // The fault is logged under the table's read routine name.
        falha_execucao(t.rotina_le, ex);
        return resultado_erro;
    }
}

QString chave_codigo(const QString& codigo) {
    // SQLite's NOCASE folds ASCII letters only.
    QString r = codigo.trimmed();
    // Only A to Z are lowered, so " AbC " gives "abc" while "Ábc" keeps its "Á".
    for (QChar& c : r)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return r;
}

// Gives the keys of all codes of the company. *ok tells whether the query opened; a failed query
// returns an empty set, which also looks like a company with no records. When sem_nome is given,
// it receives the keys of the rows whose name is blank.
QSet<QString> codigos_existentes(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, bool* ok,
                                 QSet<QString>* sem_nome) {
    QSet<QString> codigos;
    auto rs = bd.AbreRecordSet(QStringLiteral("Select codigo, nome from ") + t.nome +
                                   QStringLiteral(" where codigoempr=?"),
                               {empresa});
    if (ok)
        *ok = rs.has_value();
    if (!rs)
        return codigos;
    codigos.reserve(rs->count());
    for (; !rs->eof(); rs->moveNext()) {
        const QString chave = chave_codigo(rs->texto(QStringLiteral("codigo")));
        codigos.insert(chave);
        if (sem_nome && rs->texto(QStringLiteral("nome")).trimmed().isEmpty())
            sem_nome->insert(chave);
    }
    return codigos;
}

QString referencia_comparavel(const QString& referencia1, const QString& id_cred) {
    const QString r = referencia1.trimmed();
    const QString id = id_cred.trimmed();
    // A reference equal to the creditor identification counts as no reference. With an
    // identification of "PT12", a stored " PT12 " gives an empty text.
    return !id.isEmpty() && r == id ? QString() : r;
}

// Maps each code key to its comparable reference, leaving out rows whose reference is empty after
// referencia_comparavel. The loop test also covers a query that did not open.
QHash<QString, QString> referencias_existentes(db::clsBaseDados& bd, const Tabela& t, qint64 empresa,
                                               const QString& id_cred, bool* ok) {
    QHash<QString, QString> referencias;
    auto rs = bd.AbreRecordSet(QStringLiteral("Select codigo, referencia1 from ") + t.nome +
                                   QStringLiteral(" where codigoempr=?"),
                               {empresa});
    if (ok)
        *ok = rs.has_value();
    for (; rs && !rs->eof(); rs->moveNext()) {
        const QString r = referencia_comparavel(rs->texto(QStringLiteral("referencia1")), id_cred);
        if (!r.isEmpty())
            referencias.insert(chave_codigo(rs->texto(QStringLiteral("codigo"))), r);
    }
    return referencias;
}

namespace {

// Reads the error the connection kept from its last statement: recusado is set only for a taken
// key, and motivo holds the message for the user.
void falha_escrita(db::clsBaseDados& bd, Escrita& e) {
    e.gravado = false;
    e.recusado = codigo_tomado(bd);
    e.motivo = motivo_falha_escrita(bd);
}

} // namespace

namespace {

// The server's type of each value of a row as sql_insercao / sql_actualizacao bind them.
QStringList tipos_servidor(const Tabela& t, bool actualizacao) {
    // For suppliers, an insert gets 15 column types plus filler and company, 17 in all; an update
    // gets one more, for the key.
    QStringList tipos;
    for (const Coluna& c : t.colunas)
        tipos << (c.nome == t.coluna_montante ? QStringLiteral("double precision") : QStringLiteral("text"));
    tipos << QStringLiteral("text"); // filler
    if (actualizacao)
        tipos << QStringLiteral("text"); // the code looked for
    return tipos << QStringLiteral("bigint");
}

QStringList nomes_colunas(const Tabela& t) {
    QStringList nomes;
    for (const Coluna& c : t.colunas)
        nomes << c.nome;
    // Callers add codigoEmpr for inserts, or chave and empresa for the update's row set.
    return nomes << QStringLiteral("filler");
}

// The whole write in one transaction of a few statements: new rows in batches, then the rows
// to update in one statement of the same kind. False (everything taken back, nothing told)
// when the server refused any of it.
bool grava_em_lote(db::clsBaseDados& bd, const Tabela& t, qint64 empresa,
                   const std::vector<Registo>& registos, const std::vector<bool>& actualiza) {
    // actualiza is read at every index of registos, so it must be at least as long. Inserted rows
    // carry the columns, filler and company; updated rows also carry the code before the company,
    // to line up with the names given at 458.
    std::vector<QVariantList> novos, alterados;
    for (size_t i = 0; i < registos.size(); ++i)
        (actualiza[i] ? alterados : novos)
            .push_back(actualiza[i] ? valores_actualizacao(t, empresa, registos[i])
                                    : valores_insercao(t, empresa, registos[i]));
    // A false result from the lambda takes the whole transaction back.
    return db::em_transaccao(bd, [&] {
        if (!novos.empty() && !db::insere_lote(bd, t.nome, nomes_colunas(t) << QStringLiteral("codigoEmpr"),
                                               tipos_servidor(t, false), novos))
            return false;
        if (alterados.empty())
            return true;
        // Each column and filler is set from the same-named column of the row set v.
        QStringList sets;
        for (const QString& c : nomes_colunas(t))
            sets << c + QStringLiteral("=v.") + c;
        const QStringList nomes = nomes_colunas(t) << QStringLiteral("chave") << QStringLiteral("empresa");
        // Rows are matched on the code with the text sql_sem_caixa gives for PostgreSQL appended,
        // and on the company.
        const QString sql = QStringLiteral("update ") + t.nome + QStringLiteral(" set ") + sets.join(u',') +
                            QStringLiteral(" from ") + db::sql_linhas_lote(nomes, tipos_servidor(t, true)) +
                            QStringLiteral(" where ") + t.nome + QStringLiteral(".codigo = v.chave") +
                            db::sql_sem_caixa(db::Motor::PostgreSQL) + QStringLiteral(" and ") + t.nome +
                            QStringLiteral(".codigoempr = v.empresa");
        return db::corre_lote(bd, sql, alterados);
    });
}

} // namespace

Escrita grava_registos(db::clsBaseDados& bd, const Tabela& t, qint64 empresa,
                       const std::vector<Registo>& registos, const std::vector<bool>& actualiza) {
    // A default Escrita is returned when every row is written.
    Escrita e;
    try {
        // On a server the rows go in batches first; when that is refused, the statement-a-row
        // way below finds which row and why.
        if (bd.motor() == db::Motor::PostgreSQL && grava_em_lote(bd, t, empresa, registos, actualiza))
            return e;
        // All the rows or none, run again from the first when the server gives the transaction
        // up for another one's sake.
        int falhado = -1;
        // em_transaccao may run the lambda again, so falhado is cleared at the start of each run
        // rather than only once.
        const bool gravado = db::em_transaccao(bd, [&] {
            falhado = -1;
            // All inserts run first, then all updates, each with one statement prepared at the
            // first row of its kind. A kind with no rows prepares nothing.
            for (const bool actualizacao : {false, true}) {
                const QString sql = actualizacao ? sql_actualizacao(t) : sql_insercao(t);
                bool preparado = false;
                for (size_t i = 0; i < registos.size(); ++i) {
                    if (actualiza[i] != actualizacao)
                        continue;
                    const QVariantList valores = actualizacao ? valores_actualizacao(t, empresa, registos[i])
                                                              : valores_insercao(t, empresa, registos[i]);
                    // If preparing fails, preparado stays false and the first row of that kind is
                    // reported as the failed one.
                    if (!preparado)
                        preparado = bd.Prepara(sql);
                    if (preparado && bd.ExecutaPreparado(valores))
                        continue;
                    regista_falha_gravacao(sql, valores);
                    // The index in registos of the row that failed, kept for the caller.
                    falhado = static_cast<int>(i);
                    return false;
                }
            }
            return true;
        });
        // If the failure came from no single row, for example at commit, registo stays -1.
        if (!gravado) {
            falha_escrita(bd, e);
            e.registo = falhado;
        }
        return e;
    } catch (const std::exception& ex) {
        // The exception is logged under the write routine name and the open transaction is taken
        // back.
        falha_execucao(t.rotina_grava, ex);
        bd.RollbackTrans();
        return {resultado_erro, false, QString(), false, -1};
    }
}

// A taken key is tested first. Then the primary code of the last statement is tested for a full
// disk, another program using the database, or a read or write fault. Failing those, a write probe
// is made: a busy or locked probe gives the same message, and otherwise motivo_so_leitura explains
// why the file cannot be written. When that gives nothing, a general refusal is returned.
QString motivo_falha_escrita(db::clsBaseDados& bd) {
    if (codigo_tomado(bd))
        return msg_codigo_existente;
    switch (bd.numeroErroComando() & 0xff) {
    case db::sqlite_full:
        return QStringLiteral("o disco está cheio.");
    case db::sqlite_busy:
    case db::sqlite_locked:
        return QStringLiteral("a Base de Dados está a ser utilizada por outro programa.");
    case db::sqlite_ioerr:
        return QStringLiteral("erro de leitura ou escrita no disco (") + bd.erroComando() +
               QStringLiteral(").");
    default:
        break;
    }
    const db::SondaEscrita sonda = bd.sondaEscrita();
    const int primario = sonda.numero & 0xff;
    if (primario == db::sqlite_busy || primario == db::sqlite_locked)
        return QStringLiteral("a Base de Dados está a ser utilizada por outro programa.");
    const QString motivo = db::motivo_so_leitura(bd.ficheiro(), sonda);
    return motivo.isEmpty() ? QStringLiteral("o sistema recusou a alteração.") : motivo;
}

Escrita grava_registo(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, const Registo& r,
                      const QString& codigo_antigo) {
    Escrita e;
    try {
        // The row is looked up by the new code. This decides between insert and update, and under
        // a code change it tells whether the new code was already taken.
        const QString codigo = r.codigo.trimmed();
        const QVariant emp = empresa;
        const auto rs = bd.AbreRecordSet(QStringLiteral("Select * from ") + t.nome +
                                             QStringLiteral(" where codigo=?  and codigoempr=?"),
                                         {codigo, emp});
        if (!rs) {
            falha_escrita(bd, e);
            return e;
        }

        struct Comando {
            QString sql;
            QVariantList valores;
        };
        std::vector<Comando> comandos;
        // A change only in the case of letters is not a change of code, so it is written as an
        // update.
        const bool troca =
            !codigo_antigo.trimmed().isEmpty() && chave(codigo_antigo.trimmed()) != chave(codigo);
        if (troca) {
            // The new row is inserted before the old one is deleted. If the new code is taken, the
            // insert fails and the old row is still there.
            comandos.push_back({sql_insercao(t), valores_insercao(t, empresa, r)});
            comandos.push_back({QStringLiteral("Delete from ") + t.nome +
                                    QStringLiteral(" where codigo=?  and codigoempr=?"),
                                {codigo_antigo.trimmed(), emp}});
        } else if (rs->eof()) {
            // Also when the row opened for alteration has gone meanwhile: an update would save nothing.
            comandos.push_back({sql_insercao(t), valores_insercao(t, empresa, r)});
        } else {
            // The row exists under the key, so its fields, code included, are overwritten.
            comandos.push_back({sql_actualizacao(t), valores_actualizacao(t, empresa, r)});
        }

        // Only the two-statement change of code needs a transaction; any other path runs a single
        // statement.
        if (troca)
            bd.BeginTrans();
        for (const Comando& c : comandos) {
            if (bd.ExecutarCmd(c.sql, c.valores))
                continue;
            regista_falha_gravacao(c.sql, c.valores);
            if (troca)
                bd.RollbackTrans();
            e.gravado = false;
            // When the new code was already there before the change, the failure is reported as a
            // taken code without asking the connection.
            e.motivo = troca && !rs->eof() ? msg_codigo_existente : motivo_falha_escrita(bd);
            return e;
        }
        if (troca && !confirma(bd)) {
            falha_escrita(bd, e);
        }
        return e;
    } catch (const std::exception& ex) {
        falha_execucao(t.rotina_grava, ex);
        return {resultado_erro, false, QString()};
    }
}

// A code with no row returns a default Escrita, as for a deletion that succeeded. A lookup that
// fails, or a delete that fails, fills the Escrita from the connection's error.
Escrita elimina_registo(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, const QString& codigo) {
    Escrita e;
    try {
        const QVariantList chaves{codigo.trimmed(), empresa};
        const auto rs = bd.AbreRecordSet(QStringLiteral("Select * from ") + t.nome +
                                             QStringLiteral(" where codigo=?  and codigoempr=?"),
                                         chaves);
        if (!rs) {
            falha_escrita(bd, e);
            return e;
        }
        if (rs->eof())
            return e;
        const QString sql =
            QStringLiteral("Delete from ") + t.nome + QStringLiteral(" where codigo=?  and codigoempr=?");
        if (!bd.ExecutarCmd(sql, chaves)) {
            app::regista_log(QStringLiteral("Erro ao eliminar o registo: <") +
                             db::texto_comando(sql, chaves) + QStringLiteral(" >"));
            falha_escrita(bd, e);
        }
        return e;
    } catch (const std::exception& ex) {
        falha_execucao(t.rotina_elimina, ex);
        return {resultado_erro, false, QString()};
    }
}

// Each row holds the table's columns in order, with the amount written as text, followed by the
// company designation, matching the headers of the Tabela. *ok tells whether the query opened.
std::vector<QStringList> lista_registos(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, bool ordenada,
                                        bool* ok) {
    std::vector<QStringList> linhas;
    // The company by its code: designations are not unique.
    const QString sql =
        QStringLiteral("Select ") + lista_colunas(t, t.nome + u'.') +
        QStringLiteral(", empr.designacaoempr from ") + t.nome +
        QStringLiteral(", empresas empr Where empr.codigoempr=") + t.nome +
        QStringLiteral(".codigoempr and empr.codigoempr=?") +
        (ordenada ? QStringLiteral(" order by ") + t.nome + QStringLiteral(".codigo") : QString());
    auto cursor = bd.AbreRecordSet(sql, {empresa});
    if (ok)
        *ok = cursor.has_value();
    if (!cursor)
        return linhas;
    // Reserves room for the record count the cursor reports.
    linhas.reserve(static_cast<size_t>(cursor->count()));
    for (; !cursor->eof(); cursor->moveNext()) {
        QStringList l;
        l.reserve(static_cast<qsizetype>(t.colunas.size()) + 1);
        for (const Coluna& c : t.colunas) {
            if (c.nome == t.coluna_montante)
                l << texto_montante(cursor->field(c.nome));
            else
                l << cursor->texto(c.nome).trimmed();
        }
        l << cursor->texto(QStringLiteral("designacaoempr")).trimmed();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// Whole units are read from integers, so Int 12 gives 1200. Doubles are rounded half away from
// zero, so 0.125 gives 13. Null and unreadable text give 0.
qint64 centimos_montante(const QVariant& v) {
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong() * 100;
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble() * 100.0;
        // Far beyond any amount a field admits: kept as the largest, never wrapped.
        if (!std::isfinite(d) || std::fabs(d) >= 9e18)
            return d < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        return std::llround(d);
    }
    const QString t = v.toString().trimmed();
    // The minus sign is removed before parsing and put back afterwards.
    const bool negativo = t.startsWith(u'-');
    const qint64 c = app::centimos_de_texto(negativo ? t.mid(1) : t);
    return c < 0 ? 0 : (negativo ? -c : c);
}

// 1250 cents becomes 12.5, which centimos_montante turns back into 1250.
QVariant valor_montante(qint64 centimos) {
    // The column holds a REAL: cents / 100 reads back as the same cents for every amount of
    // up to 15 digits.
    return static_cast<double>(centimos) / 100.0;
}

// A stored amount of 12.5 becomes the text texto_de_centimos gives for 1250 cents.
QString texto_montante(const QVariant& v) {
    return app::texto_de_centimos(centimos_montante(v));
}

// Inserts a partial record: the code, the name when com_nome is set, the amount, the four bank
// fields, both references and the company. The other columns are left to the table.
bool insere_incompleto(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, const Registo& r,
                       bool com_nome) {
    // Here an empty text is bound as a missing value, not as an empty text as valor_coluna does.
    const auto texto = [](const QString& v) {
        return v.trimmed().isEmpty() ? QVariant() : QVariant(v.trimmed());
    };
    QString colunas = QStringLiteral("codigo,");
    QVariantList valores{r.codigo.trimmed()};
    if (com_nome) {
        colunas += QStringLiteral("nome,");
        valores << texto(r.nome);
    }
    colunas +=
        t.coluna_montante + QStringLiteral(",banco,balcao,conta,chdgt,referencia1,referencia2,codigoEmpr");
    // A negative or unreadable amount is stored as 0. The bank fields are bound as they are,
    // without trimming or padding.
    valores << valor_montante(std::max<qint64>(app::centimos_de_texto(r.importancia), 0)) << r.banco
            << r.balcao << r.conta << r.chdgt << texto(r.referencia1) << texto(r.referencia2) << empresa;
    // One placeholder for each value: 10 with the name, 9 without.
    const QString sql = QStringLiteral("insert into ") + t.nome + QStringLiteral(" (") + colunas +
                        QStringLiteral(") Values (") +
                        QString(QStringLiteral("?,")).repeated(valores.size()).chopped(1) + u')';
    if (bd.ExecutarCmd(sql, valores))
        return true;
    // A failure is only logged, with no message shown, and reported to the caller as false.
    regista_falha_gravacao(sql, valores);
    return false;
}

} // namespace quorvel::parties
