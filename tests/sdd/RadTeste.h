#pragma once

#include "db/BaseEmpresas.h"

#include "db/EmpresaActiva.h"

#include <QByteArray>
#include <QList>

namespace quorvel::testes {

// One RAD line of 103 bytes: the creditor, the debtor's NIB (21 digits) and a tail text
// (NRIDRESP, 14 characters) that tells lines apart; the other fields fixed.
inline QByteArray linha_rad(const QByteArray& id_cred, const QByteArray& nib,
                            const QByteArray& nridresp = "00000000000001", char tip_act = 'A') {
    QByteArray l;
    l += '1';
    l += tip_act;
    l += "DO";
    l += id_cred;
    l += "0035";
    l += "00000012348"; // NUM_AUT
    l += "01";
    l += "05";
    l += "0000000010000"; // MONT_MAX
    l += "EUR";
    l += "202712";
    l += nib;
    l += "IM";
    l += "20261201120000";
    l += 'R';
    l += nridresp;
    return l;
}

// Lines joined with CR LF after each.
inline QByteArray ficheiro_rad(const QList<QByteArray>& linhas, const QByteArray& fim = "\r\n") {
    QByteArray f;
    for (const QByteArray& l : linhas)
        f += l + fim;
    return f;
}

inline const QByteArray nib_a = "003500010000000100057";
inline const QByteArray nib_b = "003500010000000200054";
inline const QByteArray nib_c = "003500010000000300051";

// A database with the active company "Empresa A" (creditor 123456) and another one,
// "Empresa B" (creditor 654321).
class RadTest : public BaseEmpresas {
protected:
    void SetUp() override {
        BaseEmpresas::SetUp();
        m_codigo_a = empresa(QStringLiteral("Empresa A"), QStringLiteral("123456"), true);
        m_codigo_b = empresa(QStringLiteral("Empresa B"), QStringLiteral("654321"), false);
    }
    db::EmpresaActiva empresa_a() const {
        return {true, m_codigo_a, QStringLiteral("Empresa A"), QStringLiteral("123456")};
    }
    db::EmpresaActiva empresa_b() const {
        return {true, m_codigo_b, QStringLiteral("Empresa B"), QStringLiteral("654321")};
    }
    QString m_codigo_a, m_codigo_b;
};

} // namespace quorvel::testes
