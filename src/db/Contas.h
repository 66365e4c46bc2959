#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace quorvel::db {

class clsBaseDados;

// An ordering account: bank, branch, account and check digits of its NIB, and its Id once read from the
// database.
struct Conta {
    QString banco;
    QString balcao;
    QString conta;
    QString chckd;
    qint64 id = 0;

    bool operator==(const Conta& o) const {
        return banco == o.banco && balcao == o.balcao && conta == o.conta && chckd == o.chckd;
    }
};

// Each of the four trimmed and left-padded with "0" to 4, 4, 11 and 2 characters (never cut).
Conta normaliza_conta(const Conta& c);

// The accounts of company codigo_empresa in the order they were made in (carregaGridContas); nullopt
// when they could not be read (logged). By the company's code, not by its designation: two
// companies may share a designation.
std::optional<std::vector<Conta>> carregaGridContas(clsBaseDados& bd, const QString& codigo_empresa);

// Finds the account (values normalised first) of company codigo_empresa: 1 found (encontrada
// gets its values, normalised, and its Id), -9 not found, 9 when it could not be read.
int LE_CONTA(clsBaseDados& bd, const QString& codigo_empresa, const Conta& procura,
             Conta* encontrada = nullptr);

// "INSERIR" saves nova; "ALTERAR" changes the account antiga into nova, unless antiga is not
// there, nova equals it, or nova already exists ("O NIB que colocou já existe.", nothing
// written). 1 done (also when nothing had to be written); 9 when the change was refused
// (logged, the user told) or could not be prepared.
int GRAVA_CONTA(clsBaseDados& bd, const QString& operacao, const QString& codigo_empresa, const Conta& nova,
                const Conta& antiga = {});

// Deletes the account of company codigo_empresa; an account that is not there is no error.
// 1 done; 9 refused (logged, the user told).
int ELIMINA_CONTA(clsBaseDados& bd, const QString& codigo_empresa, const Conta& conta);

} // namespace quorvel::db
