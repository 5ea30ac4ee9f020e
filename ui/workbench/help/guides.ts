// The built-in guides shown in the help tab, one Markdown page each.
import charsetGuide from './guides/charset-editor.md?raw';
import studioGuide from './guides/glimby-studio.md?raw';
import musicGuide from './guides/music-workshop.md?raw';
import sidGuide from './guides/sid-music.md?raw';
import tilemapGuide from './guides/tilemap-editor.md?raw';

export const GUIDES = [
  { title: 'Glimby Studio Guide', content: studioGuide },
  { title: 'Tilemap Editor Guide', content: tilemapGuide },
  { title: 'Charset/Tile Editor Guide', content: charsetGuide },
  { title: 'Music Workshop Guide', content: musicGuide },
  { title: 'SID Music Guide', content: sidGuide },
] as const;

export type GuideTitle = (typeof GUIDES)[number]['title'];

export function guideByTitle(title: GuideTitle): { path: string; content: string } {
  const guide = GUIDES.find((entry) => entry.title === title)!;
  return { path: `${guide.title}.md`, content: guide.content };
}

// A guide's page path is its title and ".md"; links between guides name that path.
export function guideByPath(path: string): { path: string; content: string } | null {
  const guide = GUIDES.find((entry) => `${entry.title}.md` === path);
  return guide ? { path, content: guide.content } : null;
}
