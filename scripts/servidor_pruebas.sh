#!/usr/bin/env bash
# A private Firebird server for the multi-user tests: its own config dir, port and SYSDBA
# password, no systemd. Usage:
#   scripts/servidor_pruebas.sh arrancar DIR PUERTO   -> prints the variables for the tests
#   scripts/servidor_pruebas.sh parar DIR
set -euo pipefail

FB=/usr/lib/x86_64-linux-gnu/firebird/3.0
accion=${1:?arrancar|parar}
D=${2:?carpeta}

case "$accion" in
arrancar)
  PUERTO=${3:?puerto}
  rm -rf "$D"; mkdir -p "$D/lock" "$D/tmp" "$D/intl"
  for x in firebird.msg plugins plugins.conf UDF; do
    [ -e "$FB/$x" ] && ln -s "$FB/$x" "$D/$x"
  done
  # The character-set library must be a real copy, not a link.
  cp "$FB/intl/libfbintl.so" "$FB/intl/fbintl.conf" "$D/intl/"
  cp /var/lib/firebird/3.0/system/security3.fdb "$D/security3.fdb"
  cat > "$D/firebird.conf" <<CONF
RemoteServicePort = $PUERTO
RemoteBindAddress = 127.0.0.1
ServerMode = Super
SecurityDatabase = $D/security3.fdb
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
CONF
  CLAVE=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "$CLAVE" |
    FIREBIRD=$D FIREBIRD_LOCK=$D/lock isql-fb -q -user SYSDBA "$D/security3.fdb" >/dev/null
  FIREBIRD=$D FIREBIRD_LOCK=$D/lock FIREBIRD_TMP=$D/tmp setsid /usr/sbin/firebird -p "$PUERTO" \
    >"$D/servidor.log" 2>&1 &
  echo $! > "$D/pid"
  for _ in $(seq 1 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$PUERTO") 2>/dev/null; then
      echo "export RMA_PRUEBAS_SERVIDOR=localhost/$PUERTO"
      echo "export RMA_PRUEBAS_CLAVE=$CLAVE"
      exit 0
    fi
    sleep 0.1
  done
  echo "El servidor Firebird de pruebas no arrancó; su registro:" >&2
  cat "$D/servidor.log" >&2
  exit 1
  ;;
parar)
  if [ -f "$D/pid" ]; then
    pid=$(cat "$D/pid")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    rm -f "$D/pid"
  fi
  ;;
esac
