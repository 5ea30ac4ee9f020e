// The Tools row of the sprite workshops: Draw, Erase and Fill, then Clear frame.
export type SpritePenTool = 'draw' | 'erase' | 'fill';

const TOOLS: readonly (readonly [SpritePenTool, string])[] = [
  ['draw', '✎ Draw'],
  ['erase', '⌫ Erase'],
  ['fill', '▧ Fill'],
];

export function SpriteToolButtons({ tool, onTool, onClearFrame }: { tool: SpritePenTool; onTool(tool: SpritePenTool): void; onClearFrame(): void }) {
  return (
    <div className="workshop-tools">
      {TOOLS.map(([key, label]) => (
        <button key={key} type="button" aria-pressed={tool === key} className={`button${tool === key ? ' is-active' : ''}`} onClick={() => onTool(key)}>
          {label}
        </button>
      ))}
      <button type="button" className="button" onClick={onClearFrame}>
        Clear frame
      </button>
    </div>
  );
}
