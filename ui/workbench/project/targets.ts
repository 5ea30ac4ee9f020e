// The catalogue of target machines the workbench knows: ids, labels, preview status and
// the emulator adapter shown for each family, with the label order menus use.
// Pure: callers pass the verified targets (families that built here) when they need a status.
//
// Offers: TARGETS, TargetInfo, TargetStatus, targetFamily, findTarget, targetLabel,
// adapterLabel, isPreviewFamily, targetStatus, sortedTargets, compareTargetLabels.

export interface TargetInfo {
  id: string;
  label: string;
  preview: boolean;
  adapter: string;
}

export type TargetStatus = 'supported' | 'preview' | 'new';

const t = (id: string, label: string, preview: boolean, adapter: string): TargetInfo => ({ id, label, preview, adapter });

export const TARGETS: readonly TargetInfo[] = [
  t('c64', 'Commodore 64', false, 'VICE x64sc adapter'),
  t('c128', 'Commodore 128', false, 'VICE x128 adapter'),
  t('vic20', 'Commodore VIC-20', false, 'VICE xvic adapter'),
  t('plus4', 'Commodore Plus/4', false, 'VICE xplus4 adapter'),
  t('amiga', 'Commodore Amiga', false, 'WinUAE, FS-UAE or Amiberry adapter'),
  t('mega65', 'MEGA65', true, 'Emulator adapter'),
  t('atari2600', 'Atari 2600', false, 'Stella, ares or BizHawk adapter'),
  t('atari5200', 'Atari 5200', false, 'Atari800 adapter'),
  t('atari7800', 'Atari 7800', false, 'A7800 (macOS/Linux) or EMU7800 (Windows) adapter'),
  t('atari800', 'Atari 8-bit', false, 'Atari800 adapter'),
  t('atarist', 'Atari ST', true, 'Hatari adapter'),
  t('apple2', 'Apple II', false, 'Apple II emulator adapter (LinApple / AppleWin / microM8)'),
  t('coco', 'TRS-80 Color Computer', false, 'MAME or XRoar adapter'),
  t('nes', 'Nintendo Entertainment System', false, 'Mesen, FCEUX, ares or BizHawk adapter'),
  t('snes', 'Super Nintendo', true, 'ares or BizHawk adapter'),
  t('zxspectrum', 'ZX Spectrum', false, 'MAME or Retro Virtual Machine adapter'),
  t('zx81', 'Sinclair ZX81', false, 'MAME adapter'),
  t('amstradcpc', 'Amstrad CPC', true, 'MAME or Retro Virtual Machine adapter'),
  t('msx', 'MSX', true, 'MAME, Retro Virtual Machine, ares or BizHawk adapter'),
  t('colecovision', 'ColecoVision', true, 'MAME, Retro Virtual Machine, ares or BizHawk adapter'),
  t('colecoadam', 'Coleco Adam', true, 'Z80 emulator adapter'),
  t('gameboy', 'Game Boy', true, 'MAME, ares or BizHawk adapter'),
  t('gamegear', 'Sega Game Gear', true, 'MAME, ares or BizHawk adapter'),
  t('sms', 'Sega Master System', true, 'MAME, Retro Virtual Machine, ares or BizHawk adapter'),
  t('aquarius', 'Mattel Aquarius', true, 'MAME adapter'),
  t('astrocade', 'Bally Astrocade', true, 'MAME adapter'),
  t('nabu', 'NABU PC', true, 'Z80 emulator adapter'),
  t('trs80', 'TRS-80 Model I', true, 'Z80 emulator adapter'),
  t('tandy100', 'TRS-80 Model 100', true, 'Z80 emulator adapter'),
  t('sorcerer', 'Exidy Sorcerer', true, 'Z80 emulator adapter'),
  t('pacman', 'Pac-Man (arcade)', true, 'MAME adapter'),
  t('dos16', 'DOS 16-bit', false, 'DOSBox adapter'),
  t('h120', 'Heath H-120 (Z-DOS)', true, 'Z-DOS emulator adapter'),
  t('pcjr', 'IBM PCjr', true, 'DOSBox adapter'),
  t('tandy1000', 'Tandy 1000', true, 'DOSBox adapter'),
  t('linux64', 'Linux x64', false, 'Native Linux adapter'),
  t('win64', 'Windows x64', false, 'Native Windows adapter'),
];

const DEFAULT_ADAPTER = 'Emulator adapter';

const byId = new Map(TARGETS.map((target) => [target.id, target]));

// A target id may carry a suffix after a dot (`c64.demo`); the family is the part before it.
export function targetFamily(id: string): string {
  const lower = id.trim().toLowerCase();
  const dot = lower.indexOf('.');
  return dot < 0 ? lower : lower.slice(0, dot);
}

// The catalogue entry of an id; an id with a suffix is not a catalogue entry of its own.
export function findTarget(id: string): TargetInfo | undefined {
  return byId.get(id);
}

// A target outside the catalogue is shown by its id.
export function targetLabel(id: string): string {
  return byId.get(id)?.label ?? id;
}

export function adapterLabel(id: string): string {
  return byId.get(targetFamily(id))?.adapter ?? DEFAULT_ADAPTER;
}

export function isPreviewFamily(id: string): boolean {
  return byId.get(targetFamily(id))?.preview ?? false;
}

export function targetStatus(id: string, verifiedTargets: readonly string[]): TargetStatus {
  const family = targetFamily(id);
  if (!isPreviewFamily(family)) return 'supported';
  return verifiedTargets.some((verified) => targetFamily(verified) === family) ? 'new' : 'preview';
}

// English collation with numbers by value, ignoring case and accents:
// "Commodore 64" before "Commodore 128", "Atari 8-bit" before "Atari 2600".
const labelCollator = new Intl.Collator('en', { numeric: true, sensitivity: 'base' });

export function compareTargetLabels(a: string, b: string): number {
  return labelCollator.compare(a, b);
}

export function sortedTargets(): TargetInfo[] {
  return [...TARGETS].sort((a, b) => compareTargetLabels(a.label, b.label));
}
