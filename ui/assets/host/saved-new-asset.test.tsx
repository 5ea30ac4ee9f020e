// @vitest-environment jsdom
// A new asset the workshop's Save has given a file is an open asset like any other: the edits
// after that Save are auto-saved to it, through the host's real flows on a real folder.
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { emptyAssetLists } from '../frame/workshops';
import { resetAssetHost, setHostServices, showWorkshop, unsavedWorkshops } from './asset-host';
import { setFlowDeps } from './flow-deps';
import type { HostProject } from './project-port';
import { WorkshopHost } from './WorkshopHost';

let folder: string;

beforeEach(() => {
  folder = mkdtempSync(join(tmpdir(), 'glimby-saved-new-'));
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
  let project: HostProject = { manifestPath: join(folder, 'game.glimby'), folder, buildTarget: 'c64', targets: ['c64'], targetLabel: 'Commodore 64', assets: emptyAssetLists() };
  resetAssetHost();
  setHostServices({ log: () => undefined, ask: async () => true });
  setFlowDeps({
    invoke: async <T,>(name: string, args: Record<string, unknown>) => {
      const path = args.path as string;
      if (name !== 'save_source_file') throw `unexpected ${name}`;
      mkdirSync(dirname(path), { recursive: true });
      writeFileSync(path, args.content as string);
      return null as T;
    },
    log: () => undefined,
    ask: async () => true,
    saveDialog: async () => join(folder, 'sprites', 'hero.c64sprite.json'),
    project: () => project,
    updateManifest: async (change) => {
      if (change.assets) project = { ...project, assets: change.assets };
    },
    desktop: () => true,
  });
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  rmSync(folder, { recursive: true, force: true });
});

it('writes the edits made after the first Save of a new sprite to the file that Save chose', async () => {
  act(() => void showWorkshop('sprites'));
  render(<WorkshopHost />);
  const workshop = await screen.findByTestId('workshop-sprites');
  const file = join(folder, 'sprites', 'hero.c64sprite.json');
  const onDisk = () => (existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')) : null);

  fireEvent.click(screen.getByRole('button', { name: /^Multicolor/ }));
  fireEvent.click(screen.getByRole('button', { name: 'Save sprite' }));
  await waitFor(() => expect(onDisk()?.mode).toBe('multicolor'));
  expect(workshop.textContent).toContain('Saved hero.c64sprite.json');

  // The next edit: an auto-save writes it, and until then the workshop holds unsaved work.
  fireEvent.click(screen.getByRole('checkbox', { name: /Double width/ }));
  expect(unsavedWorkshops().map((unsaved) => unsaved.currentFile)).toEqual([file]);
  await waitFor(() => expect(onDisk()?.expandX).toBe(true));
  await waitFor(() => expect(workshop.textContent).toContain('Auto-saved hero.c64sprite.json'));
  expect(unsavedWorkshops()).toEqual([]);
});
