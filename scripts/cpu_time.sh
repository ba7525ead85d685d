# Sourced by scripts/test.sh and .ci/run: what a step costs in CPU, so a change sees the budget
# it moves (CI runs on two cores, where the run's time is its CPU work). Both set a variable
# rather than print: in a command substitution $BASHPID is a subshell that waited for nothing.
# cpu_ticks VAR: VAR gets the CPU time (user and system, in clock ticks) of every process this
# shell, or subshell, has waited for.
cpu_ticks() {
  local stat
  stat=$(</proc/$BASHPID/stat)
  read -r -a stat <<<"${stat##*) }"
  printf -v "$1" %d $((stat[13] + stat[14]))
}
# cpu_seconds_since VAR TICKS: VAR gets the CPU-seconds waited for since cpu_ticks gave TICKS.
cpu_seconds_since() {
  local now
  cpu_ticks now
  printf -v "$1" %d $(((now - $2) / $(getconf CLK_TCK)))
}
