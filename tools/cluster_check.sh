#!/usr/bin/env bash
# Runs the README's cluster examples for real: the Slurm job array with the merge after it, on a
# private single-node Slurm cluster in a temporary folder, and the GNU parallel example on this
# machine (-j2 instead of the ssh hosts). Both merged results must equal one run byte for byte.
# The commands are read from the README, so the README cannot promise what the program refuses.
# The system's munge and Slurm configuration are never touched; every process started here is
# stopped by its process id and the folder is removed, also on failure.
#
# Usage: tools/cluster_check.sh [path/to/quarvelix]   (default: build/test/bin/quarvelix)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$here/build/test/bin/quarvelix}")"
readme="$here/README.md"
[ -x "$program" ] || { echo "FOUT: programma niet gevonden: $program" >&2; exit 1; }

install_missing_packages() {
    local missing=()
    for command_and_package in munged:munge slurmctld:slurmctld slurmd:slurmd sbatch:slurm-client \
        parallel:parallel; do
        command -v "${command_and_package%%:*}" >/dev/null 2>&1 ||
            PATH="$PATH:/usr/sbin" command -v "${command_and_package%%:*}" >/dev/null 2>&1 ||
            missing+=("${command_and_package##*:}")
    done
    [ "${#missing[@]}" -eq 0 ] && return
    echo "Installeren: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        >/dev/null
}

# The fenced block that follows the line starting with $1 in the README.
readme_block() {
    awk -v start="$1" '
        index($0, start) == 1 { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$readme"
}

# The n-th fenced block (1-based) after the line starting with $1.
readme_block_nth() {
    awk -v start="$1" -v wanted="$2" '
        index($0, start) == 1 { found = 1; next }
        found && /^```/ { inside = !inside; if (inside) count++; else if (count == wanted) exit; next }
        inside && count == wanted { print }' "$readme"
}

free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 20000))
        ss -Hltn "sport = :$port" 2>/dev/null | grep -q . || { echo "$port"; return; }
    done
}

started_pids=()
work=""
stop_everything() {
    local pid index
    # Jobs first, so that no job step outlives its slurmd; then the daemons, newest first, so
    # that munge still answers while Slurm stops.
    [ -n "${SLURM_CONF:-}" ] && { timeout 10 scancel --quiet --user="$(id -un)" 2>/dev/null || true; }
    for ((index = ${#started_pids[@]} - 1; index >= 0; index--)); do
        pid="${started_pids[index]}"
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    done
    for pid in "${started_pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -n "$work" ] && rm -rf "$work"
}
trap stop_everything EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FOUT: $*" >&2
    for log in "$work"/log/*.log; do
        [ -s "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}

wait_for() {
    local what="$1" seconds="$2"
    shift 2
    for _ in $(seq 1 $((seconds * 10))); do
        "$@" >/dev/null 2>&1 && return
        sleep 0.1
    done
    fail "$what"
}

install_missing_packages
export PATH="$PATH:/usr/sbin"
work="$(mktemp -d /tmp/quarvelix-cluster.XXXXXX)"
chmod 700 "$work"
mkdir -p "$work"/{bin,log,state,spool,slurm}
ln -s "$program" "$work/bin/quarvelix"
export PATH="$work/bin:$PATH"

# A small study: the example study with 16 samples, over the 8 parts the README uses.
cp "$here/examples/demo0.vul" "$work/slurm/"
sed 's/"monsters": *[0-9]*/"monsters": 16/' "$here/examples/onzekerheid.json" \
    >"$work/slurm/studie.json"
grep -q '"monsters": 16' "$work/slurm/studie.json" || fail "aantal monsters niet aangepast"

# Munge with its own key and socket.
dd if=/dev/urandom of="$work/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge.key"
munged --foreground --force --key-file="$work/munge.key" --socket="$work/munge.sock" \
    --pid-file="$work/munged.pid" --log-file="$work/log/munged.log" \
    --seed-file="$work/munged.seed" >"$work/log/munged.out" 2>&1 &
started_pids+=($!)
wait_for "munged start niet" 10 test -S "$work/munge.sock"

node="$(hostname -s)"
export SLURM_CONF="$work/slurm.conf"
cat >"$SLURM_CONF" <<EOF
ClusterName=quarvelixcheck
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$work/munge.sock
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SwitchType=switch/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
NodeName=$node NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=controle Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF

slurmctld -D -i >"$work/log/slurmctld.out" 2>&1 &
started_pids+=($!)
slurmd -D -N "$node" >"$work/log/slurmd.out" 2>&1 &
started_pids+=($!)
node_is_idle() { sinfo -h -n "$node" -o %t | grep -q '^idle'; }
wait_for "het Slurm-knooppunt komt niet beschikbaar" 60 node_is_idle

echo "== Eén run"
(cd "$work/slurm" && quarvelix --studie studie.json --uitvoer een)

echo "== Slurm (uit README.md)"
slurm_script="$(readme_block_nth 'Slurm, een taak per deel' 1)"
slurm_submit="$(readme_block_nth 'Slurm, een taak per deel' 2)"
script_name="$(head -n 1 <<<"$slurm_script" | sed -n 's/^# *\([^ ]*\)$/\1/p')"
[ -n "$script_name" ] || fail "geen scriptnaam in het Slurm-voorbeeld van README.md"
tail -n +2 <<<"$slurm_script" >"$work/slurm/$script_name"
echo "--- $script_name"
cat "$work/slurm/$script_name"
echo "---"
echo "$slurm_submit"
(cd "$work/slurm" && bash -euo pipefail -c "$slurm_submit")
# Done, or a merge that can never start because a part failed.
jobs_are_settled() {
    local reasons
    reasons="$(squeue -h -o %r)"
    [ -z "$reasons" ] || grep -q DependencyNeverSatisfied <<<"$reasons"
}
wait_for "de Slurm-taken zijn niet binnen 120 s klaar" 120 jobs_are_settled
cat "$work"/slurm/slurm-*.out 2>/dev/null || true
failed_jobs="$(scontrol -o show job 2>/dev/null | grep -v 'JobState=COMPLETED' |
    sed -n 's/^JobId=\([^ ]*\).* JobState=\([^ ]*\).*/taak \1: \2/p' || true)"
[ -z "$failed_jobs" ] || fail "Slurm-taken niet geslaagd:"$'\n'"$failed_jobs"

echo "== GNU parallel (uit README.md, -j2 in plaats van de ssh-machines)"
parallel_example="$(readme_block 'GNU parallel over ssh' |
    sed 's/^parallel -S [^ ]* /parallel -j2 /')"
grep -q '^parallel -j2 ' <<<"$parallel_example" ||
    fail "het GNU parallel-voorbeeld in README.md begint niet met 'parallel -S'"
mkdir "$work/parallel"
cp "$work/slurm/studie.json" "$work/slurm/demo0.vul" "$work/parallel/"
echo "$parallel_example"
(cd "$work/parallel" && bash -euo pipefail -c "$parallel_example" </dev/null)

echo "== Vergelijking met de ene run"
status=0
for way in slurm parallel; do
    for file in "$work"/slurm/een/*; do
        name="$(basename "$file")"
        if cmp -s "$file" "$work/$way/resultaat/$name"; then
            echo "gelijk:   $way/resultaat/$name"
        else
            echo "VERSCHIL: $way/resultaat/$name" >&2
            status=1
        fi
    done
done
[ "$status" -eq 0 ] || fail "de samengevoegde uitkomst verschilt van de ene run"
echo "Clustervoorbeelden uit README.md: Slurm en GNU parallel geven byte voor byte de ene run"
