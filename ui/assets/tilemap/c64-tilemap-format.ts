// The C64 tile map asset (`.c64tilemap.json`): metatiles of charset glyphs with a collision
// class and a gameplay role, painted onto layers. A new map, the file text and the strict reader.
import { emptyLayer, hasUniqueIds, isPlainObject, readLayer, readMetatileBase, type MetatileBase, type TileLayer } from './tilemap-model';
import { readJsonOf } from '../../common/guarded-json';

export const C64_TILEMAP_FORMAT = 'glimbystudio-c64-tilemap';
export const INVALID_C64_TILEMAP = 'Invalid C64 tile map project file.';
export const C64_MAP_LIMITS = { width: 512, height: 512 } as const;
/** What the editor's width and height fields allow. */
export const C64_EDIT_LIMITS = { width: 160, height: 100 } as const;

export const COLLISIONS = ['empty', 'solid', 'one-way', 'ladder', 'hazard'] as const;
export type Collision = (typeof COLLISIONS)[number];
export const COLLISION_LABELS: Record<Collision, string> = { empty: 'Empty', solid: 'Solid', 'one-way': 'One way', ladder: 'Ladder', hazard: 'Hazard' };

/** Export codes in the order of this list. */
const ROLE_CODES = ['decoration', 'platform', 'wall', 'floor', 'ceiling', 'pickup', 'checkpoint', 'spawn', 'goal', 'enemy'] as const;
export type Role = (typeof ROLE_CODES)[number];
/** The role menu's order and labels. */
export const ROLE_MENU: ReadonlyArray<readonly [Role, string]> = [
  ['platform', 'Platform'],
  ['wall', 'Wall'],
  ['floor', 'Floor'],
  ['ceiling', 'Ceiling'],
  ['pickup', 'Pickup'],
  ['checkpoint', 'Checkpoint'],
  ['spawn', 'Player start'],
  ['enemy', 'Enemy start'],
  ['goal', 'Goal'],
  ['decoration', 'Decoration'],
];

export const collisionCode = (collision: Collision) => COLLISIONS.indexOf(collision);
export const roleCode = (role: Role) => ROLE_CODES.indexOf(role);

export interface C64Metatile extends MetatileBase {
  collision: Collision;
  role: Role;
}

export interface C64TileMap {
  format: typeof C64_TILEMAP_FORMAT;
  version: 1;
  target: 'c64';
  name: string;
  source: { kind: 'charset'; path: string | null };
  profile: { mode: 'character'; tileWidth: 8; tileHeight: 8 };
  metatiles: C64Metatile[];
  layers: TileLayer[];
}

export function defaultC64Metatiles(): C64Metatile[] {
  return [
    { id: 'empty', name: 'Empty', width: 1, height: 1, cells: [0], collision: 'empty', role: 'decoration' },
    { id: 'solid', name: 'Solid', width: 1, height: 1, cells: [0], collision: 'solid', role: 'platform' },
    { id: 'pickup', name: 'Pickup', width: 1, height: 1, cells: [42], collision: 'empty', role: 'pickup' },
  ];
}

export function c64MapNameFromFile(fileName: string | null | undefined): string {
  const base = (fileName ?? '').split(/[\\/]/).pop() ?? '';
  const name = base.replace(/\.c64tilemap\.json$/i, '');
  return name !== base && name.trim() !== '' ? name : 'Platform Level';
}

export function newC64TileMap(fileName?: string | null, charsetPath: string | null = null): C64TileMap {
  return {
    format: C64_TILEMAP_FORMAT,
    version: 1,
    target: 'c64',
    name: c64MapNameFromFile(fileName),
    source: { kind: 'charset', path: charsetPath },
    profile: { mode: 'character', tileWidth: 8, tileHeight: 8 },
    metatiles: defaultC64Metatiles(),
    layers: [emptyLayer('main', 40, 25)],
  };
}

export function serialiseC64TileMap(map: C64TileMap): string {
  const ordered = {
    format: C64_TILEMAP_FORMAT,
    version: 1,
    target: 'c64',
    name: map.name,
    source: { kind: 'charset', path: map.source.path },
    profile: { mode: 'character', tileWidth: 8, tileHeight: 8 },
    metatiles: map.metatiles.map(({ id, name, width, height, cells, collision, role }) => ({ id, name, width, height, cells, collision, role })),
    layers: map.layers.map(({ name, width, height, cells }) => ({ name, width, height, cells })),
  };
  return `${JSON.stringify(ordered, null, 2)}\n`;
}

function readMetatile(value: unknown): C64Metatile | null {
  const base = readMetatileBase(value, 8);
  if (base === null || !isPlainObject(value)) return null;
  const { collision, role } = value;
  if (!(COLLISIONS as readonly unknown[]).includes(collision) || !(ROLE_CODES as readonly unknown[]).includes(role)) return null;
  return { ...base, collision: collision as Collision, role: role as Role };
}

export type C64TileMapRead = { ok: true; map: C64TileMap } | { ok: false; error: string };

export function readC64TileMap(text: string): C64TileMapRead {
  const fail = { ok: false, error: INVALID_C64_TILEMAP } as const;
  // The map, its metatiles or layers, one of them and its cells.
  const read = readJsonOf(text, { name: 'C64 tile map project', invalid: INVALID_C64_TILEMAP, maxDepth: 4 });
  if (!read.ok) return read;
  const value = read.value;
  if (!isPlainObject(value) || value.format !== C64_TILEMAP_FORMAT || value.version !== 1 || value.target !== 'c64') return fail;
  if (typeof value.name !== 'string') return fail;
  const { source, profile } = value;
  if (!isPlainObject(source) || source.kind !== 'charset' || !(source.path === null || typeof source.path === 'string')) return fail;
  if (!isPlainObject(profile) || profile.mode !== 'character' || profile.tileWidth !== 8 || profile.tileHeight !== 8) return fail;
  if (!Array.isArray(value.metatiles) || value.metatiles.length === 0) return fail;
  const metatiles = value.metatiles.map(readMetatile);
  if (metatiles.some((metatile) => metatile === null)) return fail;
  const known = metatiles as C64Metatile[];
  if (!hasUniqueIds(known)) return fail;
  if (!Array.isArray(value.layers) || value.layers.length === 0) return fail;
  const ids = new Set(known.map((metatile) => metatile.id));
  const layers = value.layers.map((layer) => readLayer(layer, C64_MAP_LIMITS, ids));
  if (layers.some((layer) => layer === null)) return fail;
  return {
    ok: true,
    map: { ...newC64TileMap(), name: value.name, source: { kind: 'charset', path: source.path as string | null }, metatiles: known, layers: layers as TileLayer[] },
  };
}
