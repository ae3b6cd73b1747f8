# A crash (a bad memory access, abort, a bad instruction, a division fault,
# a trap, a bad system call) gives the terminal back to the shell before
# the program ends as the signal does, without a core file in the folder.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/signalled.sh"

folder=$(signalled_folder)
for signal in SEGV ABRT BUS FPE ILL TRAP SYS; do
  signalled "$signal" "$folder"
done
pr_pass
