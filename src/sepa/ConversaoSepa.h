#pragma once

#include "db/EmpresaActiva.h"
#include "orders/NomesFicheiro.h"
#include "sepa/DocumentoSepa.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::sepa {

// What the user gives beyond the order file.
struct OpcoesSepa {
    QDate data_execucao;   // invalid: the header's processing date
    QString bic;           // the company's bank; "" for IBAN only
    QDate data_assinatura; // direct debits: the mandates' signature date (required)
    QString sequencia;     // direct debits: FRST, RCUR, OOFF or FNAL; "" assumes RCUR
    QDateTime criacao;     // invalid: now
};

// The sequence types a direct debit may carry.
bool sequencia_valida(const QString& sequencia);
// Whether bic has the form of a BIC (8 or 11 characters, upper-case letters and digits).
bool bic_valido(const QString& bic);

// Names of a company's parties by the NIB (21 digits) of their account, in the order of their
// codes: the first is taken, and more than one is told in the report.
struct Terceiro {
    QString codigo;
    QString nome;
};
using NomesPorNib = QHash<QString, QList<Terceiro>>;

// The company's suppliers, staff or clients (by the kind of order) by NIB. nullopt when the
// database could not be read (the connection logged why).
std::optional<NomesPorNib> le_nomes_por_nib(db::clsBaseDados& bd, orders::TipoOrdem tipo, qint64 empresa);

// Why nothing can be made of a file.
enum class Recusa {
    Nenhuma,
    Ficheiro, // the order file cannot be read
    Conteudo, // the order file is not a valid, convertible order (its errors are named)
    Empresa,  // the company lacks what the message needs (a creditor identification)
    Opcoes,   // a value the user gave does not fit (a date, the BIC)
    Ambiente, // the database, memory or the program's installation
};

struct ConversaoSepa {
    Recusa recusa = Recusa::Nenhuma;
    QString erro;          // the refusal in the user's words; "" when converted
    QStringList detalhes;  // the validation errors behind a Conteudo refusal, when known
    orders::TipoOrdem tipo_ordem = orders::TipoOrdem::Fornecedores;
    DocumentoSepa documento;
    // Every value that was changed to fit the message or assumed, one line each, in the
    // order met ("Registo 3, nome: «ç» passou a «c»").
    QStringList relatorio;

    bool ok() const { return recusa == Recusa::Nenhuma; }
};

// Makes the message of an order file's bytes. The file must pass the PS2 validation without
// a single faulty record; every detail's NIB must make a valid IBAN and its amount fit a SEPA
// message (0,01 to 999 999 999,99); a collection file needs the company's creditor
// identification and an authorisation number of that creditor in every detail, and a
// signature date. nome_ficheiro goes into the message identifiers. nomes gives the parties'
// names for the order's kind (called once, after the kind is known; nullopt for a database
// that cannot be read).
ConversaoSepa converte_ps2(QByteArrayView dados, const QString& nome_ficheiro, const db::EmpresaActiva& empresa,
                           const OpcoesSepa& opcoes,
                           const std::function<std::optional<NomesPorNib>(orders::TipoOrdem)>& nomes);

// The same from a file on disk (a regular file, or a link to one, of at most 256 MiB).
ConversaoSepa converte_ficheiro(const QString& caminho, const db::EmpresaActiva& empresa, const OpcoesSepa& opcoes,
                                const std::function<std::optional<NomesPorNib>(orders::TipoOrdem)>& nomes);

} // namespace quorvel::sepa
