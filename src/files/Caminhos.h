#pragma once

#include <QString>

namespace quorvel::files {

// Both "/" and "\" separate folders here: paths typed or found in files may come from
// Windows. ":" is an ordinary file-name character on this platform.

// The file name of a path: everything after the last separator; the whole text when
// there is none; "" for a path that ends with a separator.
QString busca_nome_fich(const QString& caminho);

// The folder of a path, up to and including its last separator; "" when the path
// has no separator. Dots anywhere in the path do not matter.
QString busca_caminho_fich(const QString& caminho);

} // namespace quorvel::files
