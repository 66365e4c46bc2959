#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quorvel::banking {

// Check digits of a 19-character NIB base (bank & branch & account): two digits by the
// national MOD 97 rule, or "**" when the base is not 19 characters long or holds a blank.
// A character that is not a digit counts as 0.
QString calcula_nib(QStringView base);

// 1 when the computed check digits equal those read from a record; otherwise records
// "NIB incorrecto." in the validation error list and returns 0. A computed value that is
// not two digits ("**") never matches.
int valida_nib(QStringView calculado, QStringView lido);
// The same check for the EAN validator.
int valida_nibean(QStringView calculado, QStringView lido);

// 1 when a record's account field is all digits and not "00000000000"; otherwise records
// "Numero de conta a zeros" or "Conta com caracteres" and returns 0.
int valida_conta(QStringView conta);

// Results of the NIB fields check of a file record (1 correct, 0 failed).
struct VerificacaoNib {
    int conta = 1;
    int nib = 1;
};
// The validators' check of a record's NIB fields: valida_conta of the account, then the
// check digits of bank (left-padded to 4 with "0") & branch & account, the fields taken as
// they stand, against the check-digit field (valida_nib). Allocates nothing for a
// correct record.
VerificacaoNib verifica_nib_registo(QStringView banco, QStringView balcao, QStringView conta,
                                    QStringView ckdg);

// The validators' quick path over a record's bytes: base is bank (4), branch (4) and
// account (11) as they follow each other in a record, ckdg the two check digits. True only
// when all are ASCII digits, the account is not "00000000000" and the check digits are
// right, i.e. when verifica_nib_registo would pass without a message. False means "check
// it the full way". Records nothing.
bool nib_registo_correcto(QByteArrayView base, QByteArrayView ckdg);

// Outcome of checking a NIB typed on a screen.
enum class ResultadoNib { Correcto, BancoVazio, BancoInexistente, ContaVazia, NibIncorrecto };

struct NibVerificado {
    // Trimmed and left-padded with "0": 4, 4, 11 and 2 characters (never cut).
    QString banco;
    QString balcao;
    QString conta;
    QString ckdg;
    ResultadoNib resultado = ResultadoNib::NibIncorrecto;
    // bbbb.bbbb.aaaaaaaaaaa.cc from the padded fields and the computed check digits; only
    // when the NIB is correct.
    QString nib_pontos;
};

// Checks the four NIB fields of a screen: pads them, refuses a missing bank, a bank not in
// rows 1 to 499 of the bank table (only when procura_banco), a missing account, and check
// digits that differ from the field exactly as typed ("5" is not "05").
NibVerificado verifica_nib(const QString& banco, const QString& balcao, const QString& conta,
                           const QString& ckdg, bool procura_banco);

// How an editor's dotted NIB text is split into bank, branch, account and digits.
enum class FormaPontos {
    // Dots removed first, then characters 1-4, 5-8, 9-19 and 20-21.
    SemPontos,
    // Dots kept: characters 1-4, 6-9, 11-21 and 23-24.
    PorPosicao,
};
// The editor's check of a dotted NIB: as verifica_nib without the bank lookup.
NibVerificado verifica_nib_pontos(const QString& texto, FormaPontos forma);

// The screen message of an outcome ("" for a correct NIB).
QString mensagem_nib(ResultadoNib resultado);

} // namespace quorvel::banking
