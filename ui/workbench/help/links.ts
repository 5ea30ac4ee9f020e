// Public pages of the tools the studio drives, shown as their addresses.
export const VASM_PAGE = 'http://sun.hasenbraten.com/vasm/';
export const NASM_PAGE = 'https://www.nasm.us/';
export const EMULATOR_PAGES = ['https://vice-emu.sourceforge.io/', 'https://stella-emu.github.io/', 'https://www.mesen.ca/'];
