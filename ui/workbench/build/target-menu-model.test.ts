import { describe, expect, it } from 'vitest';
import { flyoutPosition, targetMenuSections } from './target-menu-model';

const catalogue = [
  { id: 'c64', label: 'Commodore 64' },
  { id: 'msx', label: 'MSX' },
  { id: 'nes', label: 'Nintendo Entertainment System' },
];

describe('target menu', () => {
  it('lists the project targets first in catalogue order, then the other machines', () => {
    const sections = targetMenuSections(catalogue, ['nes', 'c64'], 'nes', (id) => (id === 'msx' ? 'preview' : 'supported'), (id) => id === 'c64');
    expect(sections.project.map((row) => [row.id, row.current, row.inProject, row.hasEmulators])).toEqual([
      ['c64', false, true, true],
      ['nes', true, true, false],
    ]);
    expect(sections.others).toEqual([{ id: 'msx', label: 'MSX', status: 'preview', current: false, inProject: false, hasEmulators: false }]);
  });

  it('puts an active target the catalogue lacks in front, shown by its id', () => {
    const sections = targetMenuSections(catalogue, ['c64'], 'c64.demo', () => 'supported', () => false);
    expect(sections.project.map((row) => row.label)).toEqual(['c64.demo', 'Commodore 64']);
  });

  it('opens the flyout where it fits', () => {
    expect(flyoutPosition({ top: 100, left: 300, right: 600 }, { width: 1000, height: 800 }, 2)).toEqual({ top: 100, left: 600 });
    expect(flyoutPosition({ top: 700, left: 300, right: 600 }, { width: 800, height: 800 }, 3)).toEqual({ top: 662, left: 90 });
  });
});
