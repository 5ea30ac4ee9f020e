import { describe, expect, it } from 'vitest';
import {
  INVALID_MANIFEST,
  defaultManifest,
  effectiveTargets,
  normaliseManifest,
  parseManifest,
  serialiseManifest,
  withActiveTarget,
  withAssets,
  withFolderFill,
  withoutTarget,
  type ProjectManifest,
} from './manifest-model';

const minimal = {
  format: 'glimby-project',
  version: 1,
  name: 'Space Race',
  target: 'c64',
  main: 'src/main.cbs',
  assets: { sprites: [], sounds: [], music: [] },
};

function read(value: unknown): ProjectManifest {
  const result = parseManifest(JSON.stringify(value));
  if (!result.ok) throw new Error(result.error);
  return result.manifest;
}

describe('reading a manifest', () => {
  it.each([
    ['not JSON', '{"format": ', INVALID_MANIFEST],
    ['an array', '[]', INVALID_MANIFEST],
    ['format missing', JSON.stringify({ ...minimal, format: undefined }), INVALID_MANIFEST],
    ['version 2', JSON.stringify({ ...minimal, version: 2 }), 'This project uses manifest format 2, and this build understands 1. Update Glimby Studio to open it.'],
    ['version 0', JSON.stringify({ ...minimal, version: 0 }), INVALID_MANIFEST],
    ['version as text', JSON.stringify({ ...minimal, version: '2' }), INVALID_MANIFEST],
    ['name a number', JSON.stringify({ ...minimal, name: 3 }), INVALID_MANIFEST],
    ['targets not strings', JSON.stringify({ ...minimal, targets: ['c64', 7] }), INVALID_MANIFEST],
    ['sounds missing', JSON.stringify({ ...minimal, assets: { sprites: [], music: [] } }), INVALID_MANIFEST],
    ['charsets not an array', JSON.stringify({ ...minimal, assets: { ...minimal.assets, charsets: 'a' } }), INVALID_MANIFEST],
    ['a sprite path not a string', JSON.stringify({ ...minimal, assets: { ...minimal.assets, sprites: [1] } }), INVALID_MANIFEST],
  ])('refuses %s', (_label, text, error) => {
    expect(parseManifest(text)).toEqual({ ok: false, error });
  });

  it('accepts the minimal manifest', () => {
    expect(parseManifest(JSON.stringify(minimal)).ok).toBe(true);
  });
});

describe('normalising', () => {
  it('fills targets and the optional lists, and keeps unknown keys and their order', () => {
    const manifest = read({ ...minimal, nesMirroring: 'vertical', custom: { a: 1 }, assets: { ...minimal.assets, extra: ['x'] } });
    const normal = normaliseManifest(manifest, 'space.glimby');
    expect(normal.targets).toEqual(['c64']);
    expect(normal.assets).toEqual({ sprites: [], sounds: [], music: [], extra: ['x'], charsets: [], tilemaps: [], shapes: [] });
    expect(normal.nesMirroring).toBe('vertical');
    expect(normal.custom).toEqual({ a: 1 });
    expect(Object.keys(normal).slice(0, 6)).toEqual(['format', 'version', 'name', 'target', 'targets', 'main']);
  });

  it('is stable: a normalised manifest normalises to the same text', () => {
    const once = normaliseManifest(read(minimal), 'x.glimby');
    const again = normaliseManifest(read(JSON.parse(serialiseManifest(once))), 'x.glimby');
    expect(serialiseManifest(again)).toBe(serialiseManifest(once));
    expect(serialiseManifest(once)).not.toBe(serialiseManifest(read(minimal)));
  });

  it.each([
    ['Untitled Project', 'Space Race.glimby', 'Space Race'],
    ['Untitled C64 Project', 'demo.glimby', 'demo'],
    ['Untitled Project', 'untitled-project.glimby', 'Untitled Project'],
    ['Untitled Project', 'Untitled Project.glimby', 'Untitled Project'],
    ['Untitled Project', 'UNTITLED.glimby', 'Untitled Project'],
    ['Untitled Project', '.glimby', 'Untitled Project'],
    ['My Game', 'other.glimby', 'My Game'],
  ])('name %j in %j becomes %j', (name, file, expected) => {
    expect(normaliseManifest(read({ ...minimal, name }), file).name).toBe(expected);
  });

  it('puts the target in front of the target list when it is missing', () => {
    expect(effectiveTargets({ target: 'nes', targets: ['c64'] })).toEqual(['nes', 'c64']);
    expect(effectiveTargets({ target: 'c64', targets: ['amiga', 'c64'] })).toEqual(['amiga', 'c64']);
    expect(effectiveTargets({ target: 'c64' })).toEqual(['c64']);
  });
});

describe('changes', () => {
  it('fills folder only when missing', () => {
    const manifest = defaultManifest();
    expect(withFolderFill(manifest, '/p/game').folder).toBe('/p/game');
    const recorded = { ...manifest, folder: '/old' };
    expect(withFolderFill(recorded, '/p/game')).toBe(recorded);
    expect(withFolderFill(manifest, null)).toBe(manifest);
  });

  it('moves a new active target to the front and leaves the active one alone', () => {
    const manifest = { ...defaultManifest(), folder: '/p', target: 'c64', targets: ['c64', 'amiga'] };
    expect(withActiveTarget(manifest, 'c64')).toBe(manifest);
    const nes = withActiveTarget(manifest, 'nes');
    expect(nes.target).toBe('nes');
    expect(nes.targets).toEqual(['nes', 'c64', 'amiga']);
    expect(withActiveTarget(manifest, 'amiga').targets).toEqual(['amiga', 'c64']);
  });

  it('removes a target but never the last, and hands the active role to the next one', () => {
    const manifest = { ...defaultManifest(), target: 'nes', targets: ['nes', 'c64', 'amiga'] };
    expect(withoutTarget(manifest, 'amiga')).toMatchObject({ target: 'nes', targets: ['nes', 'c64'] });
    expect(withoutTarget(manifest, 'nes')).toMatchObject({ target: 'c64', targets: ['c64', 'amiga'] });
    expect(withoutTarget(manifest, 'msx')).toBe(manifest);
    const single = { ...defaultManifest(), target: 'c64', targets: ['c64'] };
    expect(withoutTarget(single, 'c64')).toBe(single);
  });

  it('replaces asset lists only when they differ, keeping other asset keys', () => {
    const manifest = { ...defaultManifest(), assets: { ...defaultManifest().assets, extra: 1 } };
    const same = withAssets(manifest, { sprites: [], charsets: [], tilemaps: [], shapes: [], sounds: [], music: [] });
    expect(same).toBe(manifest);
    const next = withAssets(manifest, { sprites: ['sprites/a.sprite'], charsets: [], tilemaps: [], shapes: [], sounds: [], music: [] });
    expect(next.assets.sprites).toEqual(['sprites/a.sprite']);
    expect(next.assets.extra).toBe(1);
  });

  it('writes two-space JSON with one final line feed', () => {
    const text = serialiseManifest(defaultManifest());
    expect(text.endsWith('}\n')).toBe(true);
    expect(text.endsWith('\n\n')).toBe(false);
    expect(text).toContain('\n  "format": "glimby-project",\n');
  });
});
