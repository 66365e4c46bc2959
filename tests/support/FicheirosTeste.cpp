/*
 * Builds fixed-width PS2 files for tests and checks produced bytes against committed expected
 * files. ficheiro_ps2 writes a header, numbered detail records and a trailer whose count and total
 * follow the number of details, each record padded by registo. With QUORVEL_REGENERAR set,
 * compara_com_esperado rewrites the expected file instead of comparing. Otherwise it reports the
 * first differing line, then any byte difference left.
 */
#include "support/FicheirosTeste.h"

#include "banking/Nib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quorvel::testes {

namespace {

QByteArray nib(const QByteArray& banco, const QByteArray& balcao, const QByteArray& conta) {
    // The 19 digits of bank, branch and account (4 + 4 + 11) go to banking::calcula_nib, and
    // whatever it returns is appended after them.
    const QString cd = banking::calcula_nib(QString::fromLatin1(banco + balcao + conta));
    return banco + balcao + conta + cd.toLatin1();
}

QByteArray registo(QByteArray r) {
    // Pads with '0' up to 80 bytes before CR LF, so a shorter record becomes 82 bytes; a record
    // already longer is left as it is.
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
    // For 3 details the count is "00000000000003" and the total is 3 × 1234 = 3702, written
    // "0000000003702"; qint64 keeps the product from overflowing int for large counts.
    f += registo("PS29" + operacao + "000000000" + QByteArray::number(detalhes).rightJustified(14, '0') +
                 QByteArray::number(qint64(detalhes) * 1234).rightJustified(13, '0'));
    return f;
}

} // namespace quorvel::testes

namespace quorvel::testes {

void compara_com_esperado(const QString& relativo, const QByteArray& obtido) {
    const QString caminho = QStringLiteral(QUORVEL_TEST_DATA) + u'/' + relativo;
    if (qEnvironmentVariableIsSet("QUORVEL_REGENERAR")) {
        QDir().mkpath(QFileInfo(caminho).path());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
        f.write(obtido);
        return;
    }
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        const auto* teste = ::testing::UnitTest::GetInstance()->current_test_info();
        ADD_FAILURE() << "expected file " << caminho.toStdString()
                      << " is missing; write it from the current code with:\n  QUORVEL_REGENERAR=1 tests/quorvel_tests "
                      << "--gtest_filter=" << teste->test_suite_name() << '.' << teste->name()
                      << "\n(in the build folder), then review and commit it";
        return;
    }
    const QByteArray esperado = f.readAll();
    // Line by line first, so that a difference reads as text.
    const QList<QByteArray> a = esperado.split('\n'), b = obtido.split('\n');
    // Only the lines both sides have are compared, and the first difference is reported with a
    // 1-based line number.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            ADD_FAILURE() << relativo.toStdString() << ", line " << i + 1 << ":\n  expected: " << a[i].toStdString()
                          << "\n  actual:   " << b[i].toStdString();
            return;
        }
    // Reached when every shared line matches; catches an extra line on either side, e.g. expected
    // "a\nb" against given "a\nb\nc".
    EXPECT_TRUE(esperado == obtido) << relativo.toStdString() << ": " << esperado.size() << " bytes expected, "
                                    << obtido.size() << " given";
}

} // namespace quorvel::testes
