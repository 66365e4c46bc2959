#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::sdd {

// The authorisation check of a direct debit: a collection line of a company with a creditor
// identification is compared with the debit authorisations (ADC) its bank sent in RAD files.
// A debtor without an authorisation, with a cancelled or expired one, or debited above its
// limit, is put to the user as a Yes/No question; the answers decide whether the line goes.

// What the check reads of an authorisation.
struct AutorizacaoRad {
    QString tip_act;  // "C": cancelled by the debtor
    QString mont_max; // the limit in cents, 13 digits; zero: no limit
    QString dt_lim;   // the last valid month "yyyymm"; "000000": no end
    QString num_aut;
};

// What the RAD table holds for one line's NIB under one company.
struct ConsultaRad {
    bool falhou = false;                       // the query failed (logged): nothing is known
    bool empresa_com_rad = false;              // the company has at least one authorisation
    std::optional<AutorizacaoRad> autorizacao; // the first of the company's rows with the NIB
};

// One line's look-up, for a screen checking one line at a time: two bound queries on the
// company's rows (any row at all; the first row of the NIB, through the NIBDEV index).
ConsultaRad consulta_rad(db::clsBaseDados& bd, const QString& id_cred, const QString& nib);

// Every authorisation of one company read once and kept by NIB, for checking many lines
// (the load of every client, the command line).
class AutorizacoesRad final {
public:
    // False when the query failed (logged); the set is then empty.
    bool le(db::clsBaseDados& bd, const QString& id_cred);
    bool vazia() const { return m_por_nib.isEmpty(); }
    ConsultaRad consulta(const QString& nib) const;

private:
    QHash<QString, AutorizacaoRad> m_por_nib;
};

// Who answers the check's questions: the screens' message boxes, the scripted answers of
// the tests, or the command line's fixed answer.
class PerguntasAdc {
public:
    virtual ~PerguntasAdc() = default;
    // A Yes/No question; true for Yes.
    virtual bool pergunta(const QString& texto, const QString& titulo) = 0;
    // A notice with an OK button.
    virtual void informa(const QString& texto) = 0;
};

// The questions through the program's messages interface (app::pergunta / mostra_mensagem).
class PerguntasMensagens final : public PerguntasAdc {
public:
    bool pergunta(const QString& texto, const QString& titulo) override;
    void informa(const QString& texto) override;
};

// Which texts the check uses: a line inserted, a line altered (the texts name its number),
// or the load of every client (other texts for a missing debtor, no cancellation test, a
// No drops the client without a word).
enum class VarianteAdc { Insercao, Alteracao, Carregamento };

// The line as the check sees it.
struct LinhaAdc {
    QString nib;         // 21 digits: bank, branch, account and check digits
    qint64 centimos = 0; // the amount
    QString referencia;  // the internal reference (its first 11 characters name the debtor)
    QString numero;      // the line's number ("003"), named by the alteration texts
    QString cliente;     // the client code, named by the load's texts
    QDate hoje;          // the month an authorisation must still be valid in
};

struct ResultadoAdc {
    bool aceite = true;
    // The debtor was found among the company's authorisations (and the line went ahead).
    bool encontrada = false;
};

// verifica_adc: the questions in their order for a line of a company whose creditor
// identification is id_cred (trimmed); no question at all without one. consulta is what
// consulta_rad or AutorizacoesRad::consulta gave for the line's NIB: when it failed, nothing
// is known of the debtor, so the user is told (rad_ilegivel) and the line does not go. The
// limit is MONT_MAX itself, in cents.
ResultadoAdc verifica_adc(const LinhaAdc& linha, const QString& id_cred, const ConsultaRad& consulta,
                          VarianteAdc variante, PerguntasAdc& perguntas);

// What the user is told when the authorisations could not be read (the database, not the line).
QString rad_ilegivel();

// The message the load of every client shows once before its questions when the company
// has no authorisation at all.
QString aviso_rad_vazia();

// The NIB of a line's parts, each trimmed and left-padded with "0" to 4, 4, 11 and 2.
QString nib_da_linha(const QString& banco, const QString& balcao, const QString& conta, const QString& chdgt);

} // namespace quorvel::sdd
