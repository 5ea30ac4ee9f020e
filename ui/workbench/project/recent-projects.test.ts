import { describe, expect, it } from 'vitest';
import { addRecent, removeRecent, renameRecent } from './recent-projects';

describe('recent projects', () => {
  it('keeps at most ten, most recent first', () => {
    let list = addRecent([], '/p/0.glimby', 'P0');
    for (let n = 1; n < 12; n += 1) list = addRecent(list, `/p/${n}.glimby`, `P${n}`);
    expect(list).toHaveLength(10);
    expect(list[0]).toEqual({ path: '/p/11.glimby', name: 'P11' });
    expect(list.map((entry) => entry.name)).not.toContain('P1');
  });

  it('treats paths that differ in case and separators as one entry', () => {
    const list = addRecent([{ path: 'C:\\Games\\X.glimby', name: 'X' }, { path: '/y.glimby', name: 'Y' }], 'c:/games/x.glimby', 'X2');
    expect(list).toEqual([{ path: 'c:/games/x.glimby', name: 'X2' }, { path: '/y.glimby', name: 'Y' }]);
    expect(renameRecent(list, 'C:\\GAMES\\x.glimby', 'New')[0].name).toBe('New');
    expect(removeRecent(list, 'C:\\Games\\X.glimby')).toEqual([{ path: '/y.glimby', name: 'Y' }]);
  });
});
