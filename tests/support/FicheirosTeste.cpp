#include "support/FicheirosTeste.h"

#include "banking/Nib.h"

namespace quorvel::testes {

namespace {

QByteArray nib(const QByteArray& banco, const QByteArray& balcao, const QByteArray& conta) {
    const QString cd = banking::calcula_nib(QString::fromLatin1(banco + balcao + conta));
    return banco + balcao + conta + cd.toLatin1();
}

QByteArray registo(QByteArray r) {
    while (r.size() < 80)
        r.append('0');
    return r + "\r\n";
}

} // namespace

QByteArray ficheiro_ps2(int detalhes, const QByteArray& operacao) {
    QByteArray f = registo("PS21" + operacao + "000" + nib("0901", "0001", "00012345678") + "EUR20261210" +
                           QByteArray("EMPRESA TESTE").leftJustified(20, ' '));
    for (int i = 0; i < detalhes; ++i) {
        const QByteArray conta = QByteArray::number(1000 + i).rightJustified(11, '0');
        f += registo("PS22" + operacao + "000" + nib("0035", "0001", conta) + "0000000001234" +
                     QByteArray("REF ") .append(QByteArray::number(i)).leftJustified(20, ' ') +
                     QByteArray("OUTRA").leftJustified(15, ' ') + "00");
    }
    f += registo("PS29" + operacao + "000000000" + QByteArray::number(detalhes).rightJustified(14, '0') +
                 QByteArray::number(qint64(detalhes) * 1234).rightJustified(13, '0'));
    return f;
}

} // namespace quorvel::testes
