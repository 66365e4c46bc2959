#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace quorvel::sepa {

// The two messages an order file becomes: a credit transfer initiation (supplier and salary
// payments, pain.001.001.03) or a direct debit initiation (collections, pain.008.001.02).
enum class TipoMensagem { Transferencia, Debito };

// The message's schema name ("pain.001.001.03").
QString nome_esquema(TipoMensagem tipo);

// One payment or collection, its texts already in the SEPA character set and within their
// lengths.
struct TransacaoSepa {
    qint64 registo = 0;  // the detail's record number in the order file (the header is 1)
    qint64 centimos = 0; // 1 to 99 999 999 999
    QString iban;
    QString nome;             // the beneficiary's or debtor's name, at most 70
    QString id_ponta_a_ponta; // at most 35, never empty
    QString mandato;          // direct debits: the authorisation number
    QString texto_livre;      // unstructured remittance information, at most 140; "" for none
};

// A whole message with one payment information block.
struct DocumentoSepa {
    TipoMensagem tipo = TipoMensagem::Transferencia;
    bool salarios = false; // credit transfers of salaries: category purpose SALA
    QString id_mensagem;   // at most 35
    QString id_pagamento;  // at most 35
    QDateTime criacao;
    QDate data;             // requested execution (transfers) or collection (debits) date
    QString nome_ordenante; // the company: initiating party and debtor or creditor, at most 70
    QString iban_ordenante;
    QString bic;             // the company's bank; "" when the accounts go by IBAN only
    QString id_credor;       // direct debits: the SEPA creditor identifier
    QString sequencia;       // direct debits: FRST, RCUR, OOFF or FNAL
    QDate data_assinatura;   // direct debits: the mandates' signature date
    qint64 total = 0;        // sum of the transactions, in cents
    std::vector<TransacaoSepa> transacoes;
};

// An amount in cents as the messages write it: a point and two decimals ("1234.50").
QString montante_sepa(qint64 centimos);

// The message's XML, UTF-8, indented. The texts are written as they are (escaped where XML
// needs it); nothing is checked here.
QByteArray xml_sepa(const DocumentoSepa& d);

} // namespace quorvel::sepa
