#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the rules under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the whole suite (rules and screens), each test on the
# embedded engine and on a private Firebird server started here and stopped at the end.
# The output ends with CTest's summary of the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
RAIZ=$PWD

bash scripts/dependencias.sh

TRABAJO=${RMA_DIR_TRABAJO:-$RAIZ/build-pruebas}
COMPILACION=$TRABAJO/normal
SANITIZADA=$TRABAJO/sanitizada
SERVIDOR=$TRABAJO/servidor-pruebas
PUERTO=${RMA_PUERTO_PRUEBAS:-3051}
NUCLEOS=$(nproc)
# Compiler cache shared by every checkout of the project on this machine.
export CCACHE_BASEDIR=$RAIZ CCACHE_NOHASHDIR=true

echo "== Compilando"
cmake -S . -B "$COMPILACION" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$COMPILACION"
cmake -S . -B "$SANITIZADA" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRMA_SOLO_NUCLEO=ON \
  -DRMA_SANITIZE=ON -DRMA_BENCH=OFF >/dev/null
ninja -C "$SANITIZADA"

echo "== Servidor Firebird de pruebas en el puerto $PUERTO"
eval "$(bash scripts/servidor_pruebas.sh arrancar "$SERVIDOR" "$PUERTO")"
trap 'bash scripts/servidor_pruebas.sh parar "$SERVIDOR"' EXIT
export RMA_PRUEBAS_SERVIDOR RMA_PRUEBAS_CLAVE

# Test database templates, shared by the test processes of a run and rebuilt every run.
export RMA_DIR_PLANTILLAS=$TRABAJO/plantillas
rm -rf "$RMA_DIR_PLANTILLAS"

# Leak checking stays off: at exit the Firebird client's own threads make LeakSanitizer's
# tracer crash now and then, which would fail a run that found nothing.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$RAIZ/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== Reglas con AddressSanitizer y UndefinedBehaviorSanitizer (motor embebido)"
estado_san=0
(cd "$SANITIZADA" && ctest -j"$NUCLEOS" -L embebido --timeout 300 --output-on-failure) || estado_san=$?

if [ "$estado_san" -ne 0 ]; then
  echo "Las pruebas con sanitizadores fallaron (ver arriba); siguen las demás."
fi

echo "== Todas las pruebas"
estado=0
(cd "$COMPILACION" && ctest -j"$NUCLEOS" --timeout 300 --output-on-failure) || estado=$?

[ "$estado" -ne 0 ] && exit "$estado"
exit "$estado_san"
