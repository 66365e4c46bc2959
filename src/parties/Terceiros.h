#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::parties {

// One supplier or employee as the record panel holds it: every value as text, the amount
// (importancia or vencimento) in its screen form.
struct Registo {
    QString codigo;
    QString nome;
    QString morada;
    QString cpostal;
    QString cpostal2;
    QString localidade;
    QString pais;          // suppliers only
    QString act_economica; // suppliers only
    QString data_admissao; // staff only
    QString funcao;        // staff only
    QString referencia1;
    QString referencia2;
    QString referencia_normalizada; // clients only: the SDD form of referencia1
    QString importancia; // the amount: importancia of a supplier, vencimento of an employee
    QString banco;
    QString balcao;
    QString conta;
    QString chdgt;
};

// What a value may hold, as the record panel's key filters let it be typed.
enum class TipoCampo { Texto, Digitos, Montante, Data };

// A column of the table as the record panel and the CSV files know it.
struct Coluna {
    QString nome;            // the table's column name (also the CSV heading)
    QString Registo::*campo; // where the record keeps it
    int limite;              // entry limit of the screen field
    TipoCampo tipo;
    QString legenda; // the screen caption, for messages about the value
};

// The field a refused check sends the focus to.
enum class CampoFoco { Nenhum, Codigo, Nome, DataAdmissao, Importancia, Banco, Conta };

// What differs between suppliers, clients and staff; the rest of their handling is shared.
struct Tabela {
    QString nome;              // "fornecedores" / "pessoal"
    QString coluna_montante;   // "importancia" / "vencimento"
    QString msg_sem_codigo;    // "Introduza o código do Fornecedor." / "... do Pessoal."
    bool cpostal2_por_omissao; // an empty second postal box is stored as "000"
    bool com_data_admissao;    // the admission date rule
    int filler_insercao;       // blanks written to filler on insertion
    int filler_actualizacao;   // and on update
    QString rotina_le, rotina_grava, rotina_elimina; // names in the failure lines
    std::vector<Coluna> colunas; // the table's columns in table order (filler and company aside)
    // Headings of the list columns 1..n: the columns above in their order, then the company.
    QStringList cabecalhos;
};

const Tabela& tabela_fornecedores();
const Tabela& tabela_pessoal();
const Tabela& tabela_clientes();
// The column that keeps the given member of a record; every member a table's screen shows
// has one.
const Coluna& coluna_de(const Tabela& t, QString Registo::*campo);

// A screen's current actions, as the core is told them.
inline const QString op_inserir = QStringLiteral("INSERIR");
inline const QString op_alterar = QStringLiteral("ALTERAR");
inline const QString op_eliminar = QStringLiteral("ELIMINAR");

// Said when a client's internal reference is another client's already.
inline const QString msg_autorizacao_repetida =
    QStringLiteral("O Número de Autorização já existe associado a outro registo.");

// Data routine results.
inline constexpr int resultado_ok = 1;
inline constexpr int resultado_inexistente = -9;
inline constexpr int resultado_erro = 9;

// The outcome of the record panel's checks: "" when every check passed.
struct Verificacao {
    QString mensagem;
    CampoFoco foco = CampoFoco::Nenhum;
    bool ok() const { return mensagem.isEmpty(); }
};

// Whether a code is already used by the company of the screen.
using ExisteCodigo = std::function<bool(const QString& codigo)>;

// The record panel's "&Ok" checks in their order, normalising r as the panel does (padded
// bank, branch, account and check digits, the name through replace_por, the amount with two decimals). codigo_antigo is
// the code opened for alteration ("" on insertion): a new code must not be in use.
// Returns the first failure's message and the field to focus. aceita_sem_nome lets a record
// the program stored without a name (a line of an order written back) stay so.
Verificacao verifica(const Tabela& t, Registo& r, const QString& operacao, const QString& codigo_antigo,
                     const ExisteCodigo& existe, bool aceita_sem_nome = false);

// The value checks the screen's key filters and entry limits make on typing: a value over
// its limit, or with a character its field refuses. "" when every value could be typed.
QString verifica_entrada(const Tabela& t, const Registo& r);

// replace_por keeping apostrophes: values travel bound, so "D'Almeida" is stored as typed.
// Changes texto in place and returns it.
QString limpa_texto(QString& texto);

// An amount's text as the record panel rewrites it ("12,5" -> "12,50"); "" when it is not one.
QString normaliza_montante(const QString& texto);

// The amount columns (importancia, vencimento) keep a number; these two are the only way
// amounts travel between cents and the column. centimos_montante reads a stored value (a
// number, or a text whose "," is a decimal point) as cents: 0 for none or for a text that is
// no amount. valor_montante is what is written for an amount in cents.
qint64 centimos_montante(const QVariant& v);
QVariant valor_montante(qint64 centimos);
// A stored amount as the screens show it ("1234,50").
QString texto_montante(const QVariant& v);

// Every routine below works on the rows of one company, empresa (its CodigoEmpr): the
// company the screen or the command was opened for.

// A record the user was told would be incomplete (a line of an order written back): only
// its code, name (when com_nome), amount, NIB and references; the other columns get no
// value, the name none either when it is empty. A refused statement is logged; false then.
bool insere_incompleto(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, const Registo& r,
                       bool com_nome);

// Whether the code is used by the company. False also when the query failed.
bool existe_codigo(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, const QString& codigo);

// Reading one record of the company by code: resultado_ok (r filled),
// resultado_inexistente (r emptied) or resultado_erro (the failure logged and shown).
int le_registo(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, const QString& codigo, Registo& r);

// Outcome of a change to the database.
struct Escrita {
    int resultado = resultado_ok;
    bool gravado = true;
    QString motivo;        // why nothing was written, in the user's words
    bool recusado = false; // the data was refused (a code taken meanwhile), not the database
    int registo = -1;      // grava_registos: the index of the record whose statement failed
};

// Saves a checked record of the company: insertion of a new code, update of an existing
// one, or, when codigo_antigo names another code (a change of code), insertion of the new
// row and removal of the old one in one transaction, so that the old row stays when the new
// code is taken. A failed statement is logged; gravado tells whether it took.
Escrita grava_registo(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, const Registo& r,
                      const QString& codigo_antigo);

// Removes a record of the company by code; nothing when there is none.
Escrita elimina_registo(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, const QString& codigo);

// The rows of the company's list, values trimmed, the amount with two decimals. ordenada
// sorts by code (the screen shows them as the database returns them). ok (when given) turns
// false when the query failed.
std::vector<QStringList> lista_registos(db::clsBaseDados& bd, const Tabela& t, qint64 empresa,
                                        bool ordenada = false, bool* ok = nullptr);

// A code as the database compares codes (ASCII letters without regard to case).
QString chave_codigo(const QString& codigo);

// The codes the company uses, as chave_codigo gives them, and (into sem_nome, when given)
// those of records stored without a name; ok turns false when the query failed.
QSet<QString> codigos_existentes(db::clsBaseDados& bd, const Tabela& t, qint64 empresa, bool* ok = nullptr,
                                 QSet<QString>* sem_nome = nullptr);

// A client's internal reference as the rule of unique references compares it: trimmed, and
// "" when it is the creditor identification alone (what a change of code stores for an empty
// reference). A blank reference is never a repetition.
QString referencia_comparavel(const QString& referencia1, const QString& id_cred);

// The company's records that have an internal reference, by code (chave_codigo), with that
// reference as referencia_comparavel gives it; ok turns false when the query failed.
QHash<QString, QString> referencias_existentes(db::clsBaseDados& bd, const Tabela& t, qint64 empresa,
                                               const QString& id_cred, bool* ok = nullptr);

// Saves checked records of the company in one transaction with one prepared statement per
// kind: those whose actualiza flag is set update the row of their code, the others are
// inserted. Nothing is written unless every row is.
Escrita grava_registos(db::clsBaseDados& bd, const Tabela& t, qint64 empresa,
                       const std::vector<Registo>& registos, const std::vector<bool>& actualiza);

// The user's words for why the last change on bd failed: read from the failed statement's
// own result (a full disk, a lock held past the wait, a code another program took first),
// else found by probing the database.
QString motivo_falha_escrita(db::clsBaseDados& bd);

} // namespace quorvel::parties
