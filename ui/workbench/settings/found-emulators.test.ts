import { describe, expect, it } from 'vitest';
import { foundEmulatorRows } from './found-emulators';

const labels: Record<string, string> = { c64: 'Commodore 64', c128: 'Commodore 128', nes: 'NES', coco: 'TRS-80 Color Computer' };

describe('emulators found', () => {
  it('lists each program once with its path and every machine it serves', () => {
    const rows = foundEmulatorRows(
      {
        nes: [{ id: '/usr/games/fceux', label: 'FCEUX', path: '/usr/games/fceux' }],
        c128: [{ id: '/usr/bin/x128', label: 'VICE x128', path: '/usr/bin/x128' }],
        coco: [{ id: '/usr/games/mame', label: 'MAME', path: '/usr/games/mame' }],
        c64: [
          { id: '/usr/bin/x64sc', label: 'VICE x64sc', path: '/usr/bin/x64sc' },
          { id: '/usr/games/mame', label: 'MAME', path: '/usr/games/mame' },
        ],
      },
      (family) => labels[family] ?? family,
    );
    expect(rows).toEqual([
      { label: 'FCEUX', path: '/usr/games/fceux', machines: ['NES'] },
      { label: 'MAME', path: '/usr/games/mame', machines: ['Commodore 64', 'TRS-80 Color Computer'] },
      // Numbers compare by value: x64sc before x128.
      { label: 'VICE x64sc', path: '/usr/bin/x64sc', machines: ['Commodore 64'] },
      { label: 'VICE x128', path: '/usr/bin/x128', machines: ['Commodore 128'] },
    ]);
    expect(foundEmulatorRows({}, String)).toEqual([]);
  });
});
