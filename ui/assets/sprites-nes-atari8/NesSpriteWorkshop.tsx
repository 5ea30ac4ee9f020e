// The NES Sprite Workshop: 8 × 8 two-bit sprite tiles in frames with the four sprite
// palettes. Every change of the asset passes edit(), which records an undo step first.
import { useState } from 'react';
import { FramesStrip } from '../../common/FramesStrip';
import { NewAssetDialog } from '../../common/NewAssetDialog';
import { PixelGrid } from '../../common/PixelGrid';
import { PlaybackButtons } from '../../common/PlaybackButtons';
import { hexByte, hexByteList } from '../../common/hex-bytes';
import { NES_COLOURS, nesColour, nesColourChoice } from '../../common/nes-colours';
import { useOutsidePress } from '../../common/use-outside-press';
import { submitNewAssetName } from '../frame/new-asset-name';
import type { WorkshopProps } from '../frame/workshop-contract';
import { WorkshopActions } from '../frame/WorkshopActions';
import '../frame/workshops.css';
import '../tilemap/tilemap-workshop.css';
import { blankNesFrame, nesTileBytes, newNesSprite, readNesSprite, serialiseNesSprite, type NesSpriteAsset } from './nes-sprite-format';
import { buildNesSpriteInclude, NO_NES_SPRITE_TICKED } from './nes-sprite-include';
import { paintFramePixel, type PenTool } from './pen-paint';
import { SpriteSetExportDialog } from './SpriteSetExportDialog';
import { SpriteToolButtons } from './SpriteToolButtons';
import { SPRITE_ACTION_LABELS, useSpriteWorkshop } from './use-sprite-workshop';
import { PicturePreview } from '../image/PicturePreview';
import { importImageToNesSprite } from './sprite-image-import';
import { ExportPictureDialog } from '../image/ExportPictureDialog';
import { spritePictureChoices } from '../image/picture-export';
import { NES_PIXEL_ASPECT } from '../tilemap/nes-map-picture';
import { SelectionButtons, SelectionFrame, usePixelSelection } from '../../common/use-pixel-selection';

const TRANSPARENT = '#101218';

interface NesSpriteState {
  asset: NesSpriteAsset;
  frame: number;
  tool: PenTool;
  pen: number;
  activity: string;
  status: string;
}

const loaded = (asset: NesSpriteAsset | null, status: string): NesSpriteState => ({ asset: asset ?? newNesSprite(), frame: 0, tool: 'draw', pen: 1, activity: asset ? 'Loaded NES sprite' : 'Blank NES sprite', status });

export default function NesSpriteWorkshop(props: WorkshopProps<NesSpriteAsset>) {
  const { actions, state, stateRef, commit, setStatus, edit, strokeStep, frames, preview, pictures, frameSelection } = useSpriteWorkshop<NesSpriteAsset, NesSpriteState>({
    props,
    loaded,
    serialise: serialiseNesSprite,
    read: readNesSprite,
    kind: 'NES sprite',
    downloadName: 'sprite.nessprite.json',
    importPicture: importImageToNesSprite,
  });
  const { asset } = state;
  const [newDialog, setNewDialog] = useState(false);
  const [pictureExport, setPictureExport] = useState(false);
  const selection = usePixelSelection(frameSelection('nes-sprite', () => colours));
  const [exportOpen, setExportOpen] = useState(false);
  // The open colour popup: the palette list or a colour row. It closes on a choice, on a
  // pointer press outside it, or on Escape.
  const [popup, setPopup] = useState<'palette' | 1 | 2 | 3 | null>(null);
  const popupRef = useOutsidePress<HTMLDivElement>(popup !== null, () => setPopup(null));
  const palette = asset.palettes[asset.palette];
  const colours = [TRANSPARENT, ...palette.map((c) => nesColour(c).rgb)];
  const frame = asset.frames[state.frame];
  const shown = asset.frames[preview.frame];

  return (
    <section className="workshop nes-sprite-workshop" aria-label="NES Sprite Workshop" data-testid="workshop-nesSprites" data-drop-zone="graphics-workshop" onKeyDown={(event) => event.key === 'Escape' && setPopup(null)}>
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · Nintendo Entertainment System</span>
          <h2>NES Sprite Workshop</h2>
          <p className="muted">Design 8 × 8, four-color sprite tiles with animation frames and NES bitplane data.</p>
        </div>
        <WorkshopActions
          {...actions}
          labels={SPRITE_ACTION_LABELS}
          canCreate={!!props.onCreateSprite}
          onCreate={() => setNewDialog(true)}
          accept=".json,.nessprite.json,application/json"
          onExport={() => setExportOpen(true)}
          onImportPicture={pictures.importFile}
          onExportPicture={() => setPictureExport(true)}
        />
      </header>
      <div className="workshop-body">
        <aside className="workshop-side">
          <h3>
            Frames <span className="muted">{`${state.frame + 1} / ${asset.frames.length}`}</span>
          </h3>
          <FramesStrip
            frames={asset.frames.map((f, index) => ({ key: String(index), label: `Frame ${index + 1}`, width: 8, height: 8, cells: f.flat(), colours }))}
            selected={state.frame}
            onSelect={frames.select}
            onAdd={() => frames.add(blankNesFrame())}
            onRemove={frames.remove}
            minimum={1}
          />
          <h3>Tools</h3>
          <SpriteToolButtons
            tool={state.tool}
            onTool={(tool) => {
              selection.setSelecting(false);
              commit({ ...stateRef.current, tool });
            }}
            onClearFrame={() => edit({ ...asset, frames: asset.frames.map((f, i) => (i === state.frame ? blankNesFrame() : f)) })}
          />
          <div className="workshop-tools">
            <SelectionButtons selection={selection} />
          </div>
        </aside>
        <div className="workshop-centre">
          <div className="workshop-toolbar">
            <strong>8 × 8 NES pixels</strong>
            <span className="muted">Four indexed colors · 2 bitplanes</span>
          </div>
          {pictures.shown && <PicturePreview picture={pictures.shown.picture} report={pictures.shown.report} title={`${pictures.shown.name}, cut into frames`} onDismiss={pictures.dismiss} />}
          <div style={{ position: 'relative', width: 'fit-content' }}>
          <PixelGrid
            width={8}
            height={8}
            cells={frame.flat()}
            colours={colours}
            cellSize={36}
            gridLines
            label="NES pixels"
            onStroke={(cell, phase) => {
              if (selection.selecting) return selection.onStroke(cell, phase);
              if (cell) strokeStep(phase, (before) => paintFramePixel(before.asset, before.frame, before.tool, before.pen, cell.x, cell.y));
            }}
          />
          <SelectionFrame rect={selection.rect} cellWidth={36} cellHeight={36} />
          </div>
          <p className="workshop-statusline">
            <span>{state.activity}</span>
            <span className="muted">{`Frame ${state.frame + 1}`}</span>
            <span className="muted">{`${frame.flat().filter(Boolean).length} filled`}</span>
          </p>
        </div>
        <aside className="workshop-inspector">
          <h3>Pixel value</h3>
          <div className="workshop-tools" role="radiogroup" aria-label="Pixel value">
            {[0, 1, 2, 3].map((value) => (
              <button key={value} type="button" role="radio" aria-checked={state.pen === value} className={`button${state.pen === value ? ' is-active' : ''}`} onClick={() => commit({ ...stateRef.current, pen: value, tool: 'draw' })}>
                <span className="nes-swatch" style={{ background: colours[value] }} /> {value === 0 ? '0 · clear' : `${value} · ${hexByte(palette[value - 1])}`}
              </button>
            ))}
          </div>
          <h3>Sprite metadata</h3>
          <label className="field-title">
            Tile index
            <input className="text-input" type="number" min={0} max={255} value={asset.tileIndex} onChange={(event) => {
              const value = Math.max(0, Math.min(255, Math.floor(Number(event.target.value) || 0)));
              edit({ ...asset, tileIndex: value });
            }} />
          </label>
          <p className="field-help">CHR pattern the export uploads to.</p>
          <h3>
            Sprite palette <span className="muted">4 × 3 colors</span>
          </h3>
          <p className="field-help">All sprites share these four hardware sub-palettes. Pixel value 0 is transparent, so each palette holds the colours for values 1, 2 and 3.</p>
          <div className="nes-colour-picker" ref={popup === 'palette' ? popupRef : undefined}>
            <button type="button" className="button atari-colour-picker" aria-haspopup="dialog" aria-expanded={popup === 'palette'} onClick={() => setPopup(popup === 'palette' ? null : 'palette')}>
              {`Palette ${asset.palette}`}
              {palette.map((colour, i) => (
                <span key={i} className="nes-swatch" style={{ background: nesColour(colour).rgb }} />
              ))}
              <span className="muted">{palette.map(hexByte).join(' · ')}</span>
            </button>
            {popup === 'palette' && (
              <div className="atari-colour-popup" role="dialog" aria-label="Sprite palettes">
                {asset.palettes.map((colours3, p) => (
                  <button key={p} type="button" className={`button${p === asset.palette ? ' is-active' : ''}`} onClick={() => {
                    setPopup(null);
                    edit({ ...stateRef.current.asset, palette: p }, { activity: `Editing sprite palette ${p}` });
                  }}>
                    {`Palette ${p}`}
                    {colours3.map((colour, i) => (
                      <span key={i} className="nes-swatch" style={{ background: nesColour(colour).rgb }} />
                    ))}
                    {p === asset.palette && <span className="muted">in use</span>}
                  </button>
                ))}
              </div>
            )}
          </div>
          {([1, 2, 3] as const).map((c) => (
            <div key={c} className="nes-colour-picker" ref={popup === c ? popupRef : undefined}>
              <span className="field-title">{`Colour ${c}`}</span>
              <button type="button" className="button atari-colour-picker" aria-haspopup="dialog" aria-expanded={popup === c} aria-label={`Colour ${c}: ${nesColourChoice(palette[c - 1])}`} onClick={() => setPopup(popup === c ? null : c)}>
                <span className="nes-swatch" style={{ background: colours[c] }} /> {nesColourChoice(palette[c - 1])}
              </button>
              {popup === c && (
                <div className="atari-colour-popup" role="dialog" aria-label="NES colours">
                  <div className="atari-colour-grid">
                    {NES_COLOURS.map((colour) => (
                      <button
                        key={colour.index}
                        type="button"
                        className={`atari-colour-swatch${colour.index === palette[c - 1] ? ' is-selected' : ''}`}
                        title={nesColourChoice(colour.index)}
                        aria-label={nesColourChoice(colour.index)}
                        style={{ background: colour.rgb }}
                        onClick={() => {
                          setPopup(null);
                          const current = stateRef.current.asset;
                          const palettes = current.palettes.map((p, i) => (i === current.palette ? p.map((v, j) => (j === c - 1 ? colour.index : v)) : p));
                          edit({ ...current, palettes }, { activity: `Set sprite palette ${current.palette} colour ${c} to ${hexByte(colour.index)}` });
                        }}
                      />
                    ))}
                  </div>
                </div>
              )}
            </div>
          ))}
          <h3>
            NES preview <span className="muted">8 × 8</span>
          </h3>
          <PixelGrid width={8} height={8} cells={shown.flat()} colours={colours} cellSize={12} label="NES preview" />
          <PlaybackButtons playing={preview.playing} onPlay={preview.play} onStop={preview.stop} />
          <h3>
            NES tile data <span className="muted">16 bytes</span>
          </h3>
          <textarea className="text-input byte-field" readOnly rows={4} aria-label="NES tile data" value={hexByteList(nesTileBytes(frame))} />
          <p className="workshop-status" role="status">
            {state.status}
          </p>
          <p className="field-help">Each frame exports eight low-plane bytes followed by eight high-plane bytes. Tile index is metadata; the palette colours above are exported with the sprite data.</p>
        </aside>
      </div>
      {newDialog && (
        <NewAssetDialog
          eyebrow="NES Sprite Workshop"
          title="New Sprite"
          text="Create and save a blank NES sprite in the current project."
          fieldLabel="Sprite name"
          initialName="sprite.nessprite.json"
          submitLabel="Create Sprite"
          onCancel={() => setNewDialog(false)}
          onSubmit={submitNewAssetName('sprite', props.onCreateSprite, () => setNewDialog(false))}
        />
      )}
      {exportOpen && (
        <SpriteSetExportDialog<NesSpriteAsset>
          texts={{
            eyebrow: 'NES Sprite Workshop',
            text: 'Select the NES sprites to place together in one .cbi include.',
            defaultName: 'nes-sprites.cbi',
            group: 'NES sprites to include',
            none: 'No NES sprite projects are available.',
            loadError: 'Could not load NES sprite export options: ',
            noneTicked: NO_NES_SPRITE_TICKED,
            exportLabel: 'Export .cbi',
            needsTick: true,
          }}
          current={asset}
          describe={(source) => `${source.project.frames.length} frame(s) · tile ${source.project.tileIndex}`}
          build={buildNesSpriteInclude}
          host={props}
          onCancel={() => setExportOpen(false)}
          onExported={(file) => {
            setExportOpen(false);
            setStatus(`Exported ${file}`);
          }}
        />
      )}
      {pictureExport && (
        <ExportPictureDialog
          choices={spritePictureChoices((props.loadedFileName ?? 'sprite').replace(/\..*$/, ''), stateRef.current.asset.frames, stateRef.current.frame, colours, 1)}
          aspect={NES_PIXEL_ASPECT}
          onCancel={() => setPictureExport(false)}
          onDone={(message) => {
            setPictureExport(false);
            commit({ ...stateRef.current, activity: message });
          }}
        />
      )}
    </section>
  );
}
