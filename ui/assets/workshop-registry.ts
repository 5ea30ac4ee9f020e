// Each workshop's view and file format, imported the first time they are needed so that
// the workbench's start pays nothing for the graphics and music tools. A workshop joins the
// host by adding its lines here.
import type { FormatLoader, WorkshopRegistry } from './frame/workshop-contract';
import type { WorkshopKey } from './frame/workshops';

export const WORKSHOP_LOADERS: WorkshopRegistry = {
  sprites: () => import('./c64-sprite/SpriteWorkshop'),
  charset: () => import('./charset/CharsetWorkshop'),
  appleII: () => import('./apple2/Apple2Workshop'),
  shapes: () => import('./shapes/ShapesWorkshop'),
  nesTiles: () => import('./tilemap/NesTileMapWorkshop'),
  tiles: () => import('./tilemap/C64TileMapWorkshop'),
  atariSprites: () => import('./sprites-nes-atari8/AtariSpriteWorkshop'),
  nesSprites: () => import('./sprites-nes-atari8/NesSpriteWorkshop'),
  atari7800Tiles: () => import('./atari7800-tilemap/Atari7800TileMapWorkshop'),
  atari7800Sprites: () => import('./atari7800-sprite/Atari7800SpriteWorkshop'),
  sidMusic: () => import('../music/sid/SidMusicWorkshop'),
  sound: () => import('../music/sfx/SoundWorkshop'),
  music: () => import('../music/song/MusicWorkshop'),
};

/** How the host reads and creates each workshop's files. */
export const WORKSHOP_FORMATS: Partial<Record<WorkshopKey, FormatLoader>> = {
  sprites: () => import('./c64-sprite/sprite-host-format').then((module) => module.spriteHostFormat),
  charset: () => import('./charset/charset-host-format').then((module) => module.charsetHostFormat),
  appleII: () => import('./apple2/apple2-host-format').then((module) => module.apple2HostFormat),
  shapes: () => import('./shapes/shapes-format').then((module) => module.shapesFormat),
  nesTiles: () => import('./tilemap/nes-tilemap-host-format').then((module) => module.nesTileMapHostFormat),
  tiles: () => import('./tilemap/c64-tilemap-host-format').then((module) => module.c64TileMapHostFormat),
  atariSprites: () => import('./sprites-nes-atari8/atari-sprite-host-format').then((module) => module.atariSpriteHostFormat),
  nesSprites: () => import('./sprites-nes-atari8/nes-sprite-host-format').then((module) => module.nesSpriteHostFormat),
  atari7800Sprites: () => import('./atari7800-sprite/atari7800-sprite-host-format').then((module) => module.atari7800SpriteHostFormat),
  sidMusic: () => import('../music/sid/sid-host-format').then((module) => module.sidTuneHostFormat),
  sound: () => import('../music/sfx/sfx-host-format').then((module) => module.soundHostFormat),
  music: () => import('../music/song/song-host-format').then((module) => module.songHostFormat),
  atari7800Tiles: () => import('./atari7800-tilemap/atari7800-tilemap-host-format').then((module) => module.atari7800TileMapHostFormat),
};
