/* The layout of the DOS program: one segment, loaded at offset 100h behind
   the program segment prefix, with start_program first. Only the code and
   the initialized data are in the file; the zeroed data follows them, and
   the stack takes the top of the segment. The link makes an ELF file, so
   that the sections that nothing uses are dropped; objcopy makes its bytes
   the .COM program. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(start_program)

STACK_SIZE = 8K;

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : {
    init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    init_array_end = .;
    *(.data .data.*)
  }
  program_end = .;
  .bss (NOLOAD) : {
    bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    bss_end = .;
  }
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.fini_array*) *(.ctors) *(.dtors) }
}

/* The lowest stack pointer that leaves the stack its room above the data:
   the program refuses to start with less. */
stack_limit = bss_end + STACK_SIZE;

ASSERT(stack_limit <= 0x10000, "the program, its data and its stack exceed 64 KB")
